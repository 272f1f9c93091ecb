// The page: reads the address's parameters, fetches what they name, starts the game in the canvas and
// reports what it does to whoever watches (window.grondel: the log, the frames, the end).
//
//   ?seed=N           the random seed (a whole number)
//   ?input=PATH       replays a recorded input (the --input format), fetched from this same host; the
//                     run then has the fixed frame time of the desktop program's replays
//   ?autoplay=SKILL   the automatic player plays (novice, good or perfect)
//   ?frames=N         stops after N frames
(function () {
  'use strict';

  var status = document.getElementById('status');
  var about = document.getElementById('about');
  var watch = window.grondel = {
    log: [],              // every line the program printed
    logAt: [],            // when, in ms from the start of the page's navigation
    ended: false,
    exitCode: null,
    frames: 0,            // animation frames the game has drawn
    firstFrameAt: null,   // ms from the start of the page's navigation to the game's first frame
    frameTimes: [],       // ms each of the last frames took in the game (the most recent last)
    frameStarts: [],      // when each of them began, in ms from the start of the navigation
    frameTimesFrom: 0,    // the number of the first frame in frameTimes
    error: null,
    held: false,          // the phone is upright: the "turn your phone" picture covers the held game
    touches: [],          // each touch the game read: at, frame (its event), seen, seenFrame (the end of the frame that read it)
    wakeLock: 'none',     // 'held' during a run where the browser grants it, else 'none', 'released' or the refusal
    pixelFace: null,      // a promise: the page's texts are in the game's pixel face (false if they cannot be)
    lines: function (pattern) { return this.log.filter(function (l) { return l.indexOf(pattern) >= 0; }); }
  };

  function fail(message) {
    watch.error = message;
    status.textContent = message;
    status.className = 'error';
    about.className = '';
    console.error(message);
  }

  function print(line) {
    if (watch.log.length >= 5000) {
      watch.log.splice(0, 1000);
      watch.logAt.splice(0, 1000);
    }
    watch.log.push(line);
    watch.logAt.push(performance.now());
    console.log(line);
    followRun(line);
  }

  // The screen stays awake during a run (Wake Lock, where the browser has it): from the run's start to its
  // end or to the next scene. The browser lets the lock go when the tab is hidden; it is asked again when
  // the tab comes back in a run.
  var inRun = false, wakeLock = null;
  function keepAwake() {
    if (!inRun || wakeLock !== null || document.hidden || !navigator.wakeLock) return;
    wakeLock = 'asking';
    navigator.wakeLock.request('screen').then(function (lock) {
      if (!inRun) {
        lock.release();
        wakeLock = null;
        return;
      }
      wakeLock = lock;
      watch.wakeLock = 'held';
      lock.addEventListener('release', function () {
        if (wakeLock === lock) wakeLock = null;
        watch.wakeLock = 'released';
      });
    }, function (e) {
      wakeLock = null;
      watch.wakeLock = 'refused: ' + e.name;
    });
  }
  function followRun(line) {
    if (line.indexOf('run: started') >= 0) {
      inRun = true;
      keepAwake();
    } else if (inRun && (line.indexOf('run: ') >= 0 || line.indexOf('scene "') >= 0)) {
      inRun = false;
      if (wakeLock !== null && wakeLock !== 'asking') wakeLock.release();
    }
  }

  // The address is outside input: each parameter is checked, and a file is fetched only from this host.
  var params = new URLSearchParams(location.search);
  var args = [];
  var wholeNumber = /^[0-9]{1,19}$/;
  var seed = params.get('seed');
  if (seed !== null) {
    if (!wholeNumber.test(seed)) return fail('seed: expected a whole number, got "' + seed + '"');
    args.push('--seed', seed);
  }
  var frames = params.get('frames');
  if (frames !== null) {
    if (!wholeNumber.test(frames)) return fail('frames: expected a whole number, got "' + frames + '"');
    args.push('--frames', frames);
  }
  var autoplay = params.get('autoplay');
  if (autoplay !== null) {
    if (['novice', 'good', 'perfect'].indexOf(autoplay) < 0) {
      return fail('autoplay: expected novice, good or perfect, got "' + autoplay + '"');
    }
    args.push('--autoplay', '--skill', autoplay);
  }
  var inputUrl = null;
  var input = params.get('input');
  if (input !== null) {
    try {
      inputUrl = new URL(input, location.href);
    } catch (e) {
      return fail('input: "' + input + '" is not an address');
    }
    if (inputUrl.origin !== location.origin || !/^https?:$/.test(inputUrl.protocol)) {
      return fail('input: only a file of this site can be replayed, not "' + input + '"');
    }
    // The program reads it from a fixed name in its memory, never from a name the address gives; and it
    // runs with the desktop's fixed frame time of 1/60 s, so that the replay is frame for frame.
    args.push('--input', '/replay.input', '--fixed-dt', '0.016666668');
  }

  // Each touch is timed from the browser's event (its timeStamp, on the page's clock) to the end of the
  // frame in which the game read it: the game draws that frame with the jump or the attack begun.
  // `frames` counts the frames that had begun by then: a touch read in the first frame after its event
  // has seenFrame = frame + 1.
  // Only what lands on the canvas reaches the game (not a touch on the "turn your phone" picture).
  var touchesAt = [], touchesRead = 0;
  var canvas = document.getElementById('canvas');
  function touchAt(e) { touchesAt.push({ at: e.timeStamp, frame: watch.frames }); }
  canvas.addEventListener('touchstart', function (e) {
    for (var i = 0; i < e.changedTouches.length; ++i) touchAt(e);
  }, { capture: true, passive: true });
  canvas.addEventListener('mousedown', function (e) {
    if (e.button === 0) touchAt(e);
  }, true);
  function timeTouches(after) {
    var game = window.Module;
    if (!game || !game._grondel_touches_begun) return;
    var read = game._grondel_touches_begun();
    for (; touchesRead < read && touchesAt.length > 0; ++touchesRead) {
      var touch = touchesAt.shift();
      watch.touches.push({ at: touch.at, frame: touch.frame, seen: after, seenFrame: watch.frames });
      if (watch.touches.length > 100) watch.touches.shift();
    }
    touchesRead = read;
  }

  // Frames are counted and timed where the browser calls them: the game's main loop runs in
  // requestAnimationFrame.
  var nativeRequest = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return nativeRequest(function (time) {
      var before = performance.now();
      callback(time);
      var after = performance.now();
      if (watch.firstFrameAt === null) {
        watch.firstFrameAt = before;
        setTimeout(usePixelFace, 0);  // after the game's first picture, which it would hold up
      }
      watch.frames++;
      watch.frameTimes.push(after - before);
      watch.frameStarts.push(before);
      if (watch.frameTimes.length > 600) {
        watch.frameTimes.shift();
        watch.frameStarts.shift();
        watch.frameTimesFrom++;
      }
      timeTouches(after);
    });
  };

  function hideAbout() {
    about.className = 'gone';
    ['pointerdown', 'keydown'].forEach(function (e) { window.removeEventListener(e, hideAbout, true); });
  }
  ['pointerdown', 'keydown'].forEach(function (e) { window.addEventListener(e, hideAbout, true); });

  // On a phone or a tablet the first tap takes the page to the full screen, turned to landscape where the
  // browser allows it (an installed page opens so already). Only a user's tap may ask, and a touch is
  // one once the finger lifts.
  var touchScreen = window.matchMedia('(pointer: coarse)');
  function fillTheScreen() {
    ['pointerup', 'keydown'].forEach(function (e) { window.removeEventListener(e, fillTheScreen, true); });
    var root = document.documentElement;
    if (!touchScreen.matches || document.fullscreenElement || !root.requestFullscreen ||
        window.matchMedia('(display-mode: fullscreen)').matches) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});  // refused: the page plays where it is
  }
  ['pointerup', 'keydown'].forEach(function (e) { window.addEventListener(e, fillTheScreen, true); });

  // The game plays in landscape. A phone held upright shows the "turn your phone" picture (page.css, by
  // the same media query) and holds the game behind it: a run pauses and shows its pause when the phone
  // is turned back, and nothing else moves meanwhile. The picture takes the touches; keys are kept from
  // the game while it shows.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function followOrientation() {
    watch.held = upright.matches;
    if (window.Module && window.Module._grondel_hold && gameRunning) window.Module._grondel_hold(watch.held ? 1 : 0);
    followAudio();
  }
  upright.addEventListener('change', followOrientation);
  ['keydown', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (e) {
      if (watch.held) e.stopPropagation();
    }, true);
  });

  // Sound stops while the game cannot be seen (a hidden tab, a locked screen, the phone upright) and
  // comes back with it. The game's sound is Web Audio: every context the page makes is followed here.
  var audioContexts = [], suspendedByPage = [];
  var NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    var FollowedAudioContext = function (options) {
      var context = new NativeAudioContext(options);
      audioContexts.push(context);
      return context;
    };
    FollowedAudioContext.prototype = NativeAudioContext.prototype;
    window.AudioContext = window.webkitAudioContext = FollowedAudioContext;
  }
  function followAudio() {
    var quiet = document.hidden || watch.held;
    audioContexts.forEach(function (context) {
      var i = suspendedByPage.indexOf(context);
      if (quiet && context.state === 'running') {
        if (i < 0) suspendedByPage.push(context);
        context.suspend();
      } else if (!quiet && i >= 0) {
        suspendedByPage.splice(i, 1);
        context.resume();
      }
    });
  }
  document.addEventListener('visibilitychange', function () {
    followAudio();
    if (!document.hidden) keepAwake();
  });

  // The browser's back (a phone's back gesture or key) is the game's back key while the game runs: the
  // page keeps one entry of its own in the history, which a back takes away and the page puts back. A
  // browser may skip an entry put back without a tap in between: then a second back leaves the page.
  var gameRunning = false, backArmed = false;
  function armBack() {
    if (backArmed || !gameRunning) return;
    history.pushState({ grondel: 'back' }, '');
    backArmed = true;
  }
  ['pointerup', 'keydown'].forEach(function (e) { window.addEventListener(e, armBack, true); });
  window.addEventListener('popstate', function () {
    if (!backArmed) return;
    backArmed = false;
    if (!gameRunning || watch.held) return;
    window.Module._grondel_back();
    armBack();
  });

  // SDL's WebGL renderer asks whether the frame buffer is complete each time it draws into a texture
  // (the game's picture, every frame): WebGL answers only once the GPU has done everything queued before,
  // so each frame waited for its drawing to finish, and a slow phone lost its frame rate there. The
  // answer depends only on what is attached, so it is asked once for each texture attached to each frame
  // buffer and remembered; a new attachment is asked again, so an incomplete one is still reported.
  if (window.WebGL2RenderingContext) {
    const proto = WebGL2RenderingContext.prototype;
    const askStatus = proto.checkFramebufferStatus;
    const attach = proto.framebufferTexture2D;
    const bind = proto.bindFramebuffer;
    proto.bindFramebuffer = function (target, framebuffer) {
      this.grondelBound = framebuffer;
      return bind.call(this, target, framebuffer);
    };
    proto.framebufferTexture2D = function (target, attachment, textarget, texture, level) {
      if (this.grondelBound) this.grondelBound.grondelKnown = null;
      return attach.call(this, target, attachment, textarget, texture, level);
    };
    proto.checkFramebufferStatus = function (target) {
      const framebuffer = this.grondelBound;
      if (!framebuffer) return askStatus.call(this, target);
      if (framebuffer.grondelKnown == null) {
        const status = askStatus.call(this, target);
        if (status !== this.FRAMEBUFFER_COMPLETE) return status;
        framebuffer.grondelKnown = status;
      }
      return framebuffer.grondelKnown;
    };
  }

  // The page's own texts are set in the game's pixel face, taken from the copy in the game's data (which
  // is there once the game runs) rather than downloaded a second time; until its first picture they show
  // in the browser's sans-serif.
  var PIXEL_FACE_FILE = '/fonts/DotGothic16-Regular.ttf';
  var facePromised;
  watch.pixelFace = new Promise(function (resolve) { facePromised = resolve; });
  var faceAsked = false;
  function usePixelFace() {
    if (faceAsked) return;
    faceAsked = true;
    try {
      var face = new FontFace('DotGothic16', window.Module.FS.readFile(PIXEL_FACE_FILE));
      document.fonts.add(face);
      face.load().then(function () { facePromised(true); }, function (e) {
        console.warn('the page\'s texts stay in sans-serif: ' + e);
        facePromised(false);
      });
    } catch (e) {
      console.warn('the page\'s texts stay in sans-serif: no ' + PIXEL_FACE_FILE + ' in the game\'s data (' + e + ')');
      facePromised(false);
    }
  }

  function start(replay) {
    window.Module = {
      canvas: canvas,
      arguments: args,
      print: print,
      printErr: print,
      preRun: [function () {
        if (replay !== null) window.Module.FS.writeFile('/replay.input', replay);
      }],
      onRuntimeInitialized: function () {
        status.textContent = '';
        gameRunning = true;
        window.Module.callMain(args);
        if (watch.ended) return;
        if (upright.matches) followOrientation();
      },
      onGameEnded: function (code) {
        usePixelFace();  // a game that ended before its first picture leaves the page's texts readable too
        gameRunning = false;
        watch.ended = true;
        watch.exitCode = code;
        status.textContent = code === 0 ? 'The game has ended.' : 'The game stopped (' + code + '); see the console.';
        if (code !== 0) status.className = 'error';
        about.className = '';
      },
      onAbort: function (what) { fail('The game stopped: ' + what); }
    };
    var script = document.createElement('script');
    script.src = 'grondel.js';
    script.onerror = function () { fail('grondel.js could not be loaded'); };
    document.body.appendChild(script);
  }

  // Installed or not, the page opens without a network once it has been seen: the service worker keeps
  // every file of this build (sw.js, written by scripts/web with the build's version).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('offline: the service worker cannot be registered: ' + e.message);
    });
  }

  if (inputUrl === null) {
    start(null);
  } else {
    fetch(inputUrl.href, { credentials: 'same-origin', redirect: 'error' })
      .then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.text();
      })
      .then(start, function (e) { fail('input: cannot fetch "' + input + '": ' + e.message); });
  }
})();
