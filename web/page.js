// The page around the game: checks for WebAssembly, installs the service
// worker (offline play, updates), fetches the packs with a progress bar,
// mounts the saved files (IndexedDB), waits for the "click to play" that lets
// sound start, then runs the game with the flags the query asks for. Also the
// sound output the game mixes into (resumed after gestures, tab switches and
// screen locks), the canvas scaling, full screen, mute, export and import of
// the saves, "Play again" after the game ends, and the test hook
// window.torivela.
'use strict';

(function () {
  const packs = ['Data.tpf', 'Script.tpf', 'Bgm.tpf'];
  // The overlay packs of a language other than English (Bgm has none).
  const overlays = (lang) => (lang === 'en' ? [] : [`Data.${lang}.tpf`, `Script.${lang}.tpf`]);
  const languages = ['en', 'ja'];
  const languageKey = 'torivela.language';
  const rate = 44100;
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const cover = $('cover');
  const settingsPath = '/save/web-settings.json';
  let settings = { mute: false, integer: false };
  let titleTime = null;

  function showError(text) {
    $('message').textContent = text;
    console.warn('torivela: ' + text);
  }

  // The picture scaled to fit the stage with its aspect kept (whole
  // multiples when asked), drawn with square pixels.
  function fit() {
    const stage = $('stage');
    let scale = Math.min(stage.clientWidth / canvas.width, stage.clientHeight / canvas.height);
    if (settings.integer) scale = Math.max(1, Math.floor(scale));
    if (!(scale > 0)) scale = 1;
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    $('stage').requestFullscreen({ navigationUI: 'hide' }).then(() => {
      // Phones turn sideways where the browser lets a page ask for it.
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    }).catch((e) => showError('Full screen refused: ' + e.message));
  }

  // The sound output: chunks the game mixes are posted to an AudioWorklet
  // (or queued for a ScriptProcessor where worklets are missing), through a
  // gain for mute and an analyser the tests read back.
  const audio = {
    context: null, gain: null, analyser: null, post: null, startFrame: 0,
    running() { return this.context !== null && this.context.state === 'running'; },
    // A context a tab switch, a screen lock or the browser suspended (or
    // "interrupted") plays again; while the page is hidden it stays quiet.
    wake() {
      if (this.context && this.context.state !== 'running' && !document.hidden) this.context.resume().catch(() => {});
    },
    sleep() {
      if (this.context && this.context.state === 'running') this.context.suspend().catch(() => {});
    },
    playedFrames() { return this.context.currentTime * rate - this.startFrame; },
    queue(samples, frames) {
      if (!this.post) return;
      const left = new Float32Array(frames);
      const right = new Float32Array(frames);
      for (let i = 0; i < frames; ++i) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
      }
      this.post({ left, right });
    },
    setMuted(muted) { if (this.gain) this.gain.gain.value = muted ? 0 : 1; },
    peak() {
      if (!this.analyser) return 0;
      const data = new Float32Array(this.analyser.fftSize);
      this.analyser.getFloatTimeDomainData(data);
      return data.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    },
    async start() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) throw new Error('this browser has no Web Audio');
      let context;
      try { context = new Context({ sampleRate: rate }); } catch (e) { context = new Context(); }
      this.gain = context.createGain();
      this.analyser = context.createAnalyser();
      this.analyser.fftSize = 2048;
      this.gain.connect(this.analyser);
      this.analyser.connect(context.destination);
      let node;
      if (context.audioWorklet) {
        await context.audioWorklet.addModule('audio-worklet.js');
        node = new AudioWorkletNode(context, 'torivela-output', { outputChannelCount: [2] });
        this.post = (chunk) => node.port.postMessage(chunk, [chunk.left.buffer, chunk.right.buffer]);
      } else {
        node = this.scriptProcessor(context);
      }
      node.connect(this.gain);
      await context.resume();
      this.context = context;
      this.startFrame = context.currentTime * rate;
      this.setMuted(settings.mute);
    },
    scriptProcessor(context) {
      const chunks = [];
      let position = 0;
      const step = rate / context.sampleRate;
      const node = context.createScriptProcessor(2048, 0, 2);
      node.onaudioprocess = (event) => {
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        for (let i = 0; i < left.length; ++i) {
          while (chunks.length && position >= chunks[0].left.length) {
            position -= chunks[0].left.length;
            chunks.shift();
          }
          if (!chunks.length) { left[i] = right[i] = 0; continue; }
          const index = Math.floor(position);
          left[i] = chunks[0].left[index];
          right[i] = chunks[0].right[index];
          position += step;
        }
      };
      this.post = (chunk) => chunks.push(chunk);
      return node;
    },
  };
  window.torivelaAudio = audio;

  // The last session: every frame's input as the game records it, kept here
  // where a crash of the game cannot take it, and offered for download once
  // the game has stopped with an error.
  const lastSession = { chunks: [], offered: false };
  function offerLastSession() {
    if (lastSession.offered || !lastSession.chunks.length) return;
    lastSession.offered = true;
    const link = document.createElement('a');
    link.id = 'last-session';
    link.textContent = 'Download the last session';
    link.download = 'torivela-session.rec';
    link.href = URL.createObjectURL(new Blob(lastSession.chunks, { type: 'text/plain' }));
    $('message').append(' ', link);
  }
  window.addEventListener('error', (event) => {
    if (event.error instanceof WebAssembly.RuntimeError) {
      showError('The game stopped with an error: ' + event.error.message);
      offerLastSession();
    }
  });

  window.torivelaPage = {
    fit, showError, fetchLanguage,
    // The game's options switched the language (to one already at hand).
    languageChosen(lang) {
      if (!languages.includes(lang)) return;
      keepLanguage(lang);
      document.documentElement.lang = lang;
    },
    sessionText(text) {
      // "Play again" starts a new session: only the last one is kept.
      if (text.startsWith('# torivela session')) lastSession.chunks = [];
      lastSession.chunks.push(text);
    },
    framePresented() {},
    titleShown() {
      if (titleTime === null) titleTime = performance.now();
    },
    gameEnded() {
      cover.classList.remove('hidden', 'ready');
      cover.classList.add('ended');
      $('status').textContent = 'The game has ended.';
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
  };

  // "Play again": a new game in this page, without loading anything again.
  function playAgain() {
    cover.classList.remove('ended');
    cover.classList.add('hidden');
    $('status').textContent = '';
    audio.wake();
    canvas.focus();
    if (Module._torivela_restart() !== 0) showError('The game could not start again; reload the page.');
  }

  // How the last look for a newer build went (for the tests).
  let updateCheck = 'none';

  function figure(n) { return Module._torivela_figure(n); }
  // The test hook.
  window.torivela = {
    state() { return JSON.parse(Module.UTF8ToString(Module._torivela_state_json())); },
    titleTime() { return titleTime; },
    audioPeak() { return audio.peak(); },
    pause(paused) { Module._torivela_pause(paused ? 1 : 0); },
    hiddenPause() { return Module._torivela_hidden_pause() === 1; },
    language() { return language; },
    audioState() { return audio.context ? audio.context.state : 'none'; },
    exportSaves() { return exportSaves(); },
    importSaves(bytes) { return importSaves(new Uint8Array(bytes)); },
    lastFrameDrawn() { return figure(5) === 1; },
    readText(path) { return FS.readFile(path, { encoding: 'utf8' }); },
    lastSession() { return lastSession.chunks.join(''); },
    updateCheck() { return updateCheck; },
    frames() {
      return { logic: figure(0), drawn: figure(1), workMs: figure(2),
               refillMs: figure(3), refillMaxMs: figure(4), presentMs: figure(6) };
    },
  };

  function loadSettings() {
    try { settings = Object.assign(settings, JSON.parse(FS.readFile(settingsPath, { encoding: 'utf8' }))); }
    catch (e) { /* no saved settings yet */ }
    $('integer').checked = settings.integer;
    $('mute').textContent = settings.mute ? 'Unmute' : 'Mute';
  }

  function saveSettings() {
    try {
      FS.writeFile(settingsPath, JSON.stringify(settings));
      FS.syncfs(false, (error) => { if (error) console.warn('torivela: settings not stored: ' + error); });
    } catch (e) { console.warn('torivela: settings not stored: ' + e); }
  }

  // The saves as one file: every file of the save folder (Score.dat in the
  // game's own four bytes, the settings), as JSON with the bytes in base64.
  const savesFormat = 'torivela-saves';
  const saveName = /^[A-Za-z0-9._-]{1,64}$/;
  function exportSaves() {
    const files = {};
    for (const name of FS.readdir('/save')) {
      if (!saveName.test(name) || name.startsWith('.')) continue;
      const path = '/save/' + name;
      if (!FS.isFile(FS.stat(path).mode)) continue;
      let binary = '';
      for (const byte of FS.readFile(path)) binary += String.fromCharCode(byte);
      files[name] = btoa(binary);
    }
    // The page's settings even when they were never changed (no file yet).
    if (!files['web-settings.json']) files['web-settings.json'] = btoa(JSON.stringify(settings));
    return JSON.stringify({ format: savesFormat, version: 1, files }, null, 1);
  }

  // Reads an exported file, or a desktop game's Score.dat (four bytes), into
  // the save folder; the game takes the high score from it at once. Throws
  // with the reason on a file that is neither.
  function importSaves(bytes) {
    let files;
    if (bytes.length === 4) {
      files = { 'Score.dat': bytes };
    } else {
      let saves;
      try { saves = JSON.parse(new TextDecoder().decode(bytes)); } catch (e) { saves = null; }
      if (!saves || saves.format !== savesFormat || typeof saves.files !== 'object' || !saves.files)
        throw new Error('not a saves file from Export saves, nor a Score.dat');
      files = {};
      for (const [name, text] of Object.entries(saves.files)) {
        if (!saveName.test(name) || name.startsWith('.') || typeof text !== 'string' || text.length > 1 << 20)
          throw new Error('the file holds a bad entry: ' + name.slice(0, 64));
        files[name] = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      }
      if ('Score.dat' in files && files['Score.dat'].length !== 4)
        throw new Error('its Score.dat is not four bytes long');
    }
    for (const [name, data] of Object.entries(files)) FS.writeFile('/save/' + name, data);
    Module._torivela_reload_saves();
    loadSettings();
    fit();
    audio.setMuted(settings.mute);
    return new Promise((resolve) => FS.syncfs(false, (error) => {
      if (error) showError('Imported saves not stored: ' + error);
      resolve(Object.keys(files));
    }));
  }

  function downloadSaves() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([exportSaves()], { type: 'application/json' }));
    link.download = 'torivela-saves.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The service worker (offline play and updates) and persistent storage.
  // Resolves once the worker controls the page, so the packs fetched next are
  // kept by it; never fails (the page also runs without).
  async function installWorker() {
    if (!('serviceWorker' in navigator)) return;
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    let registration;
    try { registration = await navigator.serviceWorker.register('sw.js'); } catch (e) {
      console.warn('torivela: no offline play: ' + e.message);
      return;
    }
    let updateAsked = false;
    const offer = (worker) => {
      $('update').classList.add('shown');
      $('reload').onclick = () => { updateAsked = true; worker.postMessage('activate'); };
    };
    const watch = (worker) => worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
    });
    if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
    if (registration.installing) watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
    let reloading = false;
    const hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      // The new build took over after "reload": run it.
      if (updateAsked && !reloading) { reloading = true; location.reload(); }
    });
    if (hadController) {
      // Look for a newer build at every start: browsers check by themselves
      // only now and then, and never while the page's own check would run. A
      // check that fails (the network not up yet) is tried again a few times.
      const check = (attempt) => registration.update().then(() => { updateCheck = 'done'; }, (e) => {
        updateCheck = `failed (${e.message})`;
        if (attempt < 4) setTimeout(() => check(attempt + 1), 2000 * (attempt + 1));
      });
      updateCheck = 'asked';
      check(0);
      return;
    }
    await Promise.race([
      new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve)),
      new Promise((resolve) => setTimeout(resolve, 15000)),
    ]);
  }

  // The flags the query asks for: ?seed=N&autoplay=1&menu-item=N&mute=1&debug=1
  // (record=1 records the input into /tmp/input.txt, for the tests).
  function flagsFromQuery() {
    const query = new URLSearchParams(location.search);
    const args = ['--data-dir', '/data'];
    if (query.has('seed')) args.push('--seed', query.get('seed'));
    if (query.get('autoplay') === '1') args.push('--autoplay');
    if (query.has('menu-item')) args.push('--menu-item', query.get('menu-item'));
    if (query.get('mute') === '1') args.push('--mute');
    if (query.get('debug') === '1') args.push('--debug');
    if (query.get('record') === '1') args.push('--record', '/tmp/input.txt');
    if (language !== 'en') args.push('--language', language);
    return args;
  }

  // The game's language: ?lang=, else the choice kept from an earlier visit,
  // else Japanese for a browser that prefers it; the choice is kept.
  function chooseLanguage() {
    const asked = new URLSearchParams(location.search).get('lang');
    let stored = null;
    try { stored = localStorage.getItem(languageKey); } catch (e) { /* storage refused */ }
    let lang = languages.includes(asked) ? asked : languages.includes(stored) ? stored : null;
    if (!lang) lang = (navigator.languages || [navigator.language]).some((l) => /^ja\b/i.test(l || '')) ? 'ja' : 'en';
    keepLanguage(lang);
    return lang;
  }
  function keepLanguage(lang) {
    try { localStorage.setItem(languageKey, lang); } catch (e) { /* storage refused */ }
  }
  const language = chooseLanguage();
  document.documentElement.lang = language;

  // For a live language switch (the game's options): fetches the overlays of
  // `lang` into /data with the progress bar on the cover, keeps the choice for
  // the next visit, and resolves true when the game can switch to it (false,
  // with the reason shown, when the fetch failed).
  async function fetchLanguage(lang) {
    if (!languages.includes(lang)) return false;
    const missing = overlays(lang).filter((name) => !FS.analyzePath('/data/' + name).exists);
    if (missing.length) {
      cover.classList.remove('hidden', 'ready', 'ended');
      try {
        const files = await fetchPacks(missing);
        missing.forEach((name, i) => FS.writeFile('/data/' + name, files[i]));
      } catch (e) {
        showError('The language could not be loaded: ' + e.message);
        return false;
      } finally {
        cover.classList.add('hidden');
      }
    }
    keepLanguage(lang);
    document.documentElement.lang = lang;
    return true;
  }

  // Fetches the named files, showing percent and megabytes of all of them together.
  async function fetchPacks(packs) {
    const sizes = packs.map(() => 0);
    const got = packs.map(() => 0);
    const show = () => {
      const total = sizes.reduce((a, b) => a + b, 0);
      const done = got.reduce((a, b) => a + b, 0);
      const percent = total ? Math.min(100, Math.floor((100 * done) / total)) : 0;
      $('bar').style.width = percent + '%';
      $('status').textContent = `Loading ${percent} % (${(done / 1e6).toFixed(1)} of ${(total / 1e6).toFixed(1)} MB)`;
    };
    return Promise.all(packs.map(async (name, i) => {
      let response;
      try { response = await fetch(name); } catch (e) { throw new Error(`cannot fetch ${name}: ${e.message}`); }
      if (!response.ok) throw new Error(`cannot fetch ${name}: HTTP ${response.status}`);
      sizes[i] = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        got[i] += value.length;
        if (got[i] > sizes[i]) sizes[i] = got[i];
        show();
      }
      const bytes = new Uint8Array(got[i]);
      let at = 0;
      for (const part of parts) { bytes.set(part, at); at += part.length; }
      return bytes;
    }));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(script);
    });
  }

  async function main() {
    if (typeof WebAssembly !== 'object') {
      $('status').textContent = '';
      $('progress').style.display = 'none';
      showError('This browser cannot run WebAssembly, which the game needs.');
      return;
    }
    fit();
    addEventListener('resize', fit);
    // The stage also changes size when the page around it does (the update
    // offer, a message, the phone turned).
    if (window.ResizeObserver) new ResizeObserver(fit).observe($('stage'));
    document.addEventListener('fullscreenchange', fit);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    $('fullscreen').addEventListener('click', toggleFullscreen);
    addEventListener('keydown', (e) => {
      if (e.code === 'Enter' && e.altKey) { e.preventDefault(); toggleFullscreen(); }
    });
    $('integer').addEventListener('change', () => {
      settings.integer = $('integer').checked;
      fit();
      saveSettings();
    });
    $('export').addEventListener('click', () => {
      if (typeof FS === 'undefined') return showError('The game is not loaded yet.');
      try { downloadSaves(); } catch (e) { showError('Export failed: ' + e.message); }
    });
    $('import').addEventListener('click', () => $('saves-file').click());
    $('saves-file').addEventListener('change', async () => {
      const file = $('saves-file').files[0];
      $('saves-file').value = '';
      if (!file) return;
      if (typeof FS === 'undefined') return showError('The game is not loaded yet.');
      try {
        await importSaves(new Uint8Array(await file.arrayBuffer()));
        $('message').textContent = 'Saves imported.';
      } catch (e) { showError('Import failed: ' + e.message); }
    });
    $('again').addEventListener('click', (e) => { e.stopPropagation(); playAgain(); });
    // Sound comes back after any gesture, a tab switch or a screen lock.
    for (const type of ['pointerdown', 'touchend', 'keydown'])
      addEventListener(type, () => audio.wake(), { capture: true, passive: true });
    addEventListener('pageshow', () => audio.wake());
    addEventListener('focus', () => audio.wake());
    document.addEventListener('visibilitychange', () => (document.hidden ? audio.sleep() : audio.wake()));
    $('mute').addEventListener('click', () => {
      settings.mute = !settings.mute;
      $('mute').textContent = settings.mute ? 'Unmute' : 'Mute';
      audio.setMuted(settings.mute);
      saveSettings();
    });

    const runtime = new Promise((resolve, reject) => {
      window.Module = {
        noInitialRun: true,
        canvas,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        preRun: [() => {
          FS.mkdir('/data');
          FS.mkdir('/save');
          FS.mount(IDBFS, {}, '/save');
          addRunDependency('saved-files');
          FS.syncfs(true, (error) => {
            if (error) showError('Saved scores cannot be read (' + error + '); they will not be kept.');
            removeRunDependency('saved-files');
          });
        }],
        onRuntimeInitialized: resolve,
        onAbort: (what) => {
          showError('The game stopped with an error: ' + what);
          offerLastSession();
          reject(new Error(String(what)));
        },
      };
    });
    await installWorker();
    let files;
    try {
      const script = loadScript('torivela.js');
      files = await fetchPacks(packs.concat(overlays(language)));
      await script;
      await runtime;
    } catch (e) {
      $('status').textContent = 'Loading failed.';
      $('progress').style.display = 'none';
      showError('The game could not be loaded: ' + e.message);
      return;
    }
    packs.concat(overlays(language)).forEach((name, i) => FS.writeFile('/data/' + name, files[i]));
    files = null;
    loadSettings();
    fit();

    cover.classList.add('ready');
    cover.addEventListener('click', async () => {
      cover.classList.add('hidden');
      try {
        await audio.start();
      } catch (e) {
        showError('Sound could not start (' + e.message + '); playing without sound.');
      }
      canvas.focus();
      Module.callMain(flagsFromQuery());
    }, { once: true });
  }

  main();
})();
