// The page around the game: it checks the browser can run it, hands the game its
// canvas and switches, shows the loading indicator and every notice in words, keeps
// the back gesture inside the game and sets up the offline copy.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');

  function showMessage(title, text) {
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
    loading.classList.add('done');
  }

  // The URL's switches become the program's command line: ?demo=1, ?level=N, ?offline=1.
  // Only these three are read, and a level must be a plain number; the game itself
  // checks the number's range and says so when it is out of it.
  function gameArguments(search) {
    const params = new URLSearchParams(search);
    const on = (name) => params.has(name) && !['0', 'false', 'no', 'off'].includes(params.get(name).toLowerCase());
    const args = [];
    if (on('demo')) args.push('--demo');
    if (params.has('level')) {
      const level = params.get('level');
      if (/^[0-9]{1,3}$/.test(level)) args.push('--level', level);
      else console.warn('The address asks for level "' + level + '", which is not a level number; starting normally.');
    }
    if (on('offline')) args.push('--offline');
    // ?graphics=high|low chooses; otherwise a small or software GPU gets the light look.
    const graphics = (params.get('graphics') || '').toLowerCase();
    if (graphics === 'high' || graphics === 'low') args.push('--graphics', graphics);
    // A weak GPU starts on the light look unless the player chose in the settings.
    else if (weakGpu) args.push('--graphics-default', 'low');
    return args;
  }

  // Set while the WebGL 2 check looks at the GPU: a renderer known to be slow
  // (software, or an old phone's), or one that cannot hold big textures.
  let weakGpu = false;
  function judgeGpu(gl) {
    let name = '';
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || '');
    const slow = /SwiftShader|llvmpipe|softpipe|Mali-[234]|Mali-T[678]|Adreno \(TM\) [345]\d\d|PowerVR SGX|PowerVR Rogue GE|GC[0-9]{3,4}/i;
    return slow.test(name) || gl.getParameter(gl.MAX_TEXTURE_SIZE) < 4096;
  }

  function hasWebGL2() {
    try {
      // A throw-away canvas, so the game's own canvas gets the context the game asks for.
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      weakGpu = judgeGpu(gl);
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  function callGame(name) {
    const m = window.Module;
    if (!m || !m.quendrelReady || typeof m.ccall !== 'function') return false;
    try {
      m.ccall(name, null, [], []);
      return true;
    } catch (e) {
      console.warn('The game did not take "' + name + '": ' + e.message);
      return false;
    }
  }

  // The back gesture (or the browser's back button) never leaves the page while the
  // game runs: it is the game's back key. There is always one entry of ours on top of
  // the history to go back from; a reload finds it there and adds none. After Quit,
  // back leaves the page.
  let quitting = false;
  function keepBackInGame() {
    const ours = (state) => !!(state && state.quendrel);
    if (!(history.state && history.state.quendrel === 'game')) {
      history.replaceState({ quendrel: 'base' }, '');
      history.pushState({ quendrel: 'game' }, '');
    }
    // Browsers may skip history entries made without a tap, so the top one is made
    // again at the first tap, once (a reload keeps it).
    let pushedByTouch = !!history.state.touched;
    window.addEventListener('popstate', (e) => {
      if (quitting) {
        // Past every entry of ours, to the page before the game.
        if (ours(e.state)) history.back();
        return;
      }
      history.pushState({ quendrel: 'game', touched: pushedByTouch }, '');
      callGame('quendrel_back');
    });
    window.addEventListener('pointerdown', () => {
      if (pushedByTouch || quitting) return;
      pushedByTouch = true;
      if (history.state && history.state.quendrel === 'game') history.replaceState({ quendrel: 'base' }, '');
      history.pushState({ quendrel: 'game', touched: true }, '');
    }, { capture: true });
  }

  // In a browser tab (not the installed app, which opens full screen) the first touch
  // asks for full screen and, where the browser allows it, locks landscape. Leaving
  // full screen interrupts a level: it pauses.
  function fullScreenOnFirstTouch() {
    const root = document.documentElement;
    const installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches || navigator.standalone;
    if (installed || typeof root.requestFullscreen !== 'function' || !document.fullscreenEnabled) return;
    const ask = () => {
      window.removeEventListener('pointerup', ask, true);
      if (document.fullscreenElement) return;
      root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && typeof screen.orientation.lock === 'function') {
          screen.orientation.lock('landscape').catch(() => {}); // desktops and some phones refuse: the notice stays
        }
      }, (e) => console.log('Full screen was not granted (' + e.message + '); playing in the page.'));
    };
    window.addEventListener('pointerup', ask, true);
    document.addEventListener('fullscreenchange', () => {
      if (!document.fullscreenElement) callGame('quendrel_pause_level');
    });
  }

  // Play goes on only while it can be seen the right way up: turned upright (the
  // "turn your phone" notice covers the game) a level pauses. The screen stays awake
  // while a car is driven, and may sleep in menus, paused and hidden.
  function followPlay() {
    const upright = matchMedia('(orientation: portrait)');
    upright.addEventListener('change', (e) => {
      if (e.matches) callGame('quendrel_pause_level');
    });
    let lock = null;
    let asking = false;
    window.quendrelWakeLockHeld = () => !!lock;
    setInterval(() => {
      let s;
      try {
        s = window.quendrelStatus();
      } catch (e) {
        return; // not started yet
      }
      const driving = s.scene && s.scene.index === 1 && s.carInPlay && !s.panel;
      if (driving && upright.matches) callGame('quendrel_pause_level');
      const awake = driving && !upright.matches && document.visibilityState === 'visible';
      if (awake && !lock && !asking && navigator.wakeLock) {
        asking = true;
        navigator.wakeLock.request('screen').then((l) => {
          lock = l;
          l.addEventListener('release', () => { if (lock === l) lock = null; });
        }, () => {}).finally(() => { asking = false; });
      } else if (!awake && lock) {
        const l = lock;
        lock = null;
        l.release().catch(() => {});
      }
    }, 500);
  }

  // One tab plays at a time: a second tab on the same address would save its own
  // progress over the first's. It says so and starts by itself once the other closes.
  function startWhenAlone(start) {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') return start();
    // The demo keeps its progress apart, so it is a game of its own.
    const name = 'quendrel-' + (gameArguments(location.search).includes('--demo') ? 'demo' : 'game');
    let release = null;
    let started = false;
    const hold = () => new Promise((r) => { release = r; });
    const play = () => {
      document.getElementById('message').hidden = true;
      loading.classList.remove('done');
      started = true;
      start();
      return hold();
    };
    navigator.locks.request(name, { ifAvailable: true }, (lock) => {
      if (lock) return play();
      showMessage('Quendrel is open in another tab',
        'Play on there, or close that tab: the game starts here as soon as it closes.');
      navigator.locks.request(name, play);
      return undefined;
    });
    // A page kept for the back button lets go of the game; coming back, it takes it
    // again, or reloads (and then waits) when another tab has it now.
    window.addEventListener('pagehide', (e) => {
      if (e.persisted && release) { release(); release = null; }
    });
    window.addEventListener('pageshow', (e) => {
      if (!e.persisted || !started || release) return;
      navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        if (!lock) { location.reload(); return undefined; }
        return hold();
      });
    });
  }

  // Tilt steering needs the motion sensors; some browsers ask the player first, and only from a tap.
  function askForMotionOnFirstTap() {
    const ask = () => {
      window.removeEventListener('touchend', ask, true);
      window.removeEventListener('click', ask, true);
      for (const kind of [window.DeviceMotionEvent, window.DeviceOrientationEvent]) {
        if (kind && typeof kind.requestPermission === 'function') {
          kind.requestPermission().then((answer) => {
            if (answer !== 'granted') console.warn('Motion sensors were not allowed: tilt steering will not respond.');
          }, (e) => console.warn('Could not ask for the motion sensors: ' + e.message));
        }
      }
    };
    window.addEventListener('touchend', ask, true);
    window.addEventListener('click', ask, true);
  }

  // Downloading progress comes from the loader as "Downloading data... (done/total)".
  function setStatus(text) {
    if (!text) return;
    const m = /\(([0-9.]+)\/([0-9.]+)\)/.exec(text);
    if (m && Number(m[2]) > 0) loadingText.textContent = 'Downloading… ' + Math.floor((100 * Number(m[1])) / Number(m[2])) + ' %';
    else if (/^Running/.test(text)) loadingText.textContent = 'Starting…';
    else loadingText.textContent = 'Loading…';
  }

  // The indicator stays until the game has drawn its first frame.
  function hideLoadingAtFirstFrame() {
    const started = performance.now();
    const check = () => {
      let frame = 0;
      try {
        frame = window.quendrelStatus().frame;
      } catch (e) {
        // Until main() has set up the game the status is not there yet.
        if (performance.now() - started > 10000) {
          console.warn('The game does not report its status (' + e.message + '); showing the canvas anyway.');
          frame = 1;
        }
      }
      if (frame >= 1) {
        loading.classList.add('done');
        performance.mark('quendrel-first-frame'); // for measuring the start-up
        registerOfflineCopy();
      }
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  }

  // How often an open game looks for a new build.
  const UPDATE_CHECK_MS = 30 * 60 * 1000;

  // Registered once the game runs, so its files are in the browser's cache: the
  // offline copy is made from them, not downloaded a second time.
  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const hadController = !!navigator.serviceWorker.controller;
    const banner = document.getElementById('update');
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      // A new build took over while the old one is running: offer to switch.
      if (hadController) banner.hidden = false;
    });
    document.getElementById('update-reload').addEventListener('click', () => location.reload());
    document.getElementById('update-later').addEventListener('click', () => { banner.hidden = true; });
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const check = () => registration.update().catch(() => {}); // offline: next time
      setInterval(check, UPDATE_CHECK_MS);
      document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'visible') check(); });
    }, (e) => {
      console.warn('The offline copy could not be set up (' + e.message + '); the game still plays online.');
    });
  }

  function startGame() {
    window.quendrelStatus = () => JSON.parse(window.Module.ccall('quendrel_status', 'string', [], []));
    window.Module = {
      canvas,
      arguments: gameArguments(location.search),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      setStatus,
      quendrelFatal: (message) => showMessage('Quendrel had to stop', String(message)),
      // The player chose Quit. An installed app's window closes; a browser tab cannot close itself,
      // so the page says the game has ended and offers to start it again.
      quendrelQuit: () => {
        quitting = true;
        try {
          window.close();
        } catch (e) {
          // a tab the player opened stays open
        }
        showMessage('See you soon', 'You have left the game.');
        const again = document.getElementById('message-again');
        again.hidden = false;
        again.onclick = () => location.reload();
      },
      onAbort: (what) => showMessage('Quendrel had to stop', 'The game stopped unexpectedly (' + what + '). Reload the page to play again.'),
      onRuntimeInitialized: () => {
        window.Module.quendrelReady = true;
        hideLoadingAtFirstFrame();
      },
    };
    const script = document.createElement('script');
    script.src = 'quendrel.js';
    script.async = true;
    script.onerror = () => showMessage('Quendrel could not be loaded',
      'The game file quendrel.js did not arrive. Check the connection and reload the page.');
    document.body.appendChild(script);
  }

  // The browser offers installing: the game shows its Install button until it is used or the game installed.
  window.addEventListener('beforeinstallprompt', (e) => {
    e.preventDefault();
    window.quendrelInstallPrompt = e;
  });
  window.addEventListener('appinstalled', () => { window.quendrelInstallPrompt = null; });

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  if (typeof WebAssembly !== 'object') {
    showMessage('This browser cannot run Quendrel',
      'The game needs WebAssembly, which this browser does not offer. Open it in a current Chrome, Firefox, Safari or Edge.');
    return;
  }
  if (!hasWebGL2()) {
    showMessage('This browser cannot show Quendrel',
      'Quendrel draws its car parks with WebGL 2, which this browser does not offer or has switched off. ' +
      'Open the game in a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    return;
  }
  keepBackInGame();
  askForMotionOnFirstTap();
  fullScreenOnFirstTouch();
  followPlay();
  startWhenAlone(startGame);
})();
