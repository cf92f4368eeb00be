// SDL's Web Audio backend calls Emscripten's helper that lets sound through at the first touch or
// key (and dynCall for its callback), without declaring them: this entry pulls them in.
mergeInto(LibraryManager.library, {
  updraft_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  updraft_sdl_audio_helpers: function () {},
});
