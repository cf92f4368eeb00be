#pragma once

// The family every label of the game asks for (resolved to a face with Chinese glyphs), and the
// sizes more than one view gives the same kind of text.
inline constexpr const char* kSystemFont = "Microsoft YaHei";
// A player's name on a leaderboard row or a result card.
inline constexpr float kBoardNameFontSize = 28;
