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
    frameTimesFrom: 0,    // the number of the first frame in frameTimes
    error: null,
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

  // Frames are counted and timed where the browser calls them: the game's main loop runs in
  // requestAnimationFrame.
  var nativeRequest = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return nativeRequest(function (time) {
      var before = performance.now();
      callback(time);
      var after = performance.now();
      if (watch.firstFrameAt === null) watch.firstFrameAt = before;
      watch.frames++;
      watch.frameTimes.push(after - before);
      if (watch.frameTimes.length > 600) {
        watch.frameTimes.shift();
        watch.frameTimesFrom++;
      }
    });
  };

  function hideAbout() {
    about.className = 'gone';
    ['pointerdown', 'keydown'].forEach(function (e) { window.removeEventListener(e, hideAbout, true); });
  }
  ['pointerdown', 'keydown'].forEach(function (e) { window.addEventListener(e, hideAbout, true); });

  function start(replay) {
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: args,
      print: print,
      printErr: print,
      preRun: [function () {
        if (replay !== null) window.Module.FS.writeFile('/replay.input', replay);
      }],
      onRuntimeInitialized: function () {
        status.textContent = '';
        window.Module.callMain(args);
      },
      onGameEnded: function (code) {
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
