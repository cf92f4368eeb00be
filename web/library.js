mergeInto(LibraryManager.library, {
  // SDL's Web Audio backend calls Emscripten's helper that lets sound through at the first touch
  // or key (and dynCall for its callback), without declaring them: this entry pulls them in.
  updraft_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  updraft_sdl_audio_helpers: function () {},

  // SDL sizes the canvas's drawing buffer by this ratio (at start and on every resize). The
  // pictures and the text are drawn for a picture 750 pixels across: a buffer with more pixels
  // than that shows nothing sharper, only costs fill (2.4 times the pixels on a 3x phone). So
  // the buffer has the screen's pixels up to the picture's own, never fewer than the CSS size.
  emscripten_get_device_pixel_ratio: function () {
    var screen = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var pictureCss = Math.min(window.innerWidth, window.innerHeight * 750 / 1334);
    return Math.min(screen, Math.max(1, 750 / pictureCss));
  },
});
