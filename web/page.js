// The page around the game: it loads the game's files itself (showing how far each one has
// come, trying a failed one again), keeps the data folder in the browser's storage when there
// is one, lets one tab of the page at a time own the saves, keeps its buttons off the game's
// picture, asks for the device to be turned when the window is too tall for the picture, and
// lets the service worker keep the whole site for playing offline. Its own words follow the
// browser's languages.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };

  // ---- the page's own words in the first of the reader's languages that the game has
  // (page-texts.js, made from the game's translations in po/), else in English. A language is
  // matched by its region first (zh-CN), then by itself (pt-BR reads pt).
  var language = (function () {
    var all = window.fwTexts || {};
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    for (var i = 0; i < wanted.length; ++i) {
      var parts = String(wanted[i]).split(/[-_]/), primary = parts[0].toLowerCase();
      if (primary === 'en') break;
      var exact = parts[1] ? primary + '_' + parts[1].toUpperCase() : primary;
      var found = all[exact] ? exact : all[primary] ? primary :
        Object.keys(all).filter(function (code) { return code.split('_')[0] === primary; })[0];
      if (found) return { code: found, texts: all[found] };
    }
    return { code: 'en', texts: {} };
  })();
  // The page's words in the reader's language, {name} in them replaced by values.name.
  function t(text, values) {
    var said = language.texts[text] || text;
    return values ? said.replace(/\{(\w+)\}/g, function (all, key) { return values[key]; }) : said;
  }
  document.documentElement.lang = language.code.replace('_', '-');
  $('status').textContent = t('Loading…');
  $('retry').textContent = t('Try again');
  $('elsewhere-text').textContent = t('The game is open in another tab.');
  $('turn-picture').alt = t('Turn the device');
  $('note').textContent = t('This browser keeps no storage for the page: progress will not be kept.');
  $('more').setAttribute('aria-label', t('More'));
  $('photo').textContent = t('Download the photo');
  $('album-open').textContent = t('Album');
  $('fullscreen').textContent = t('Full screen');
  var canvas = $('canvas');
  var DATA = '/data';
  var GAME_FILES = ['frandelwickery.js', 'frandelwickery.wasm', 'frandelwickery.data'];
  // The second package: every asset but the loading screen's own, with the index of where each
  // lies in it. A scripted run waits for it before it starts; a player's game starts without
  // it and gets it while the loading screen plays.
  var REST_FILES = ['frandelwickery-rest.data', 'frandelwickery-rest.data.json'];
  var REST_DUE_MS = 9000;
  var RETRY_AFTER_MS = 1500;

  // The address holds the program's options: ?headless&script=URL&screenshot=S:NAME&seed=1 ...
  // (as --headless --script FILE --screenshot S:FILE --seed 1 on the desktop). A script is
  // fetched into the page's files; screenshots go to /shots. ?verbose shows the debug lines.
  // ?no-offline leaves the service worker out; ?lines keeps every line the game prints in
  // window.fwLines too (for a browser driven without access to its console). Both are the
  // page's own, not the program's.
  var params = new URLSearchParams(location.search);
  var args = ['--data-dir', DATA];
  var script = null;
  var PAGE_OPTIONS = ['no-offline', 'lines'];
  params.forEach(function (value, key) {
    if (PAGE_OPTIONS.indexOf(key) >= 0) return;
    if (key === 'script') {
      script = value;
      args.push('--script', '/script/run.script');
    } else if (key === 'screenshot') {
      var colon = value.indexOf(':');
      args.push('--screenshot', value.slice(0, colon) + ':/shots/' + value.slice(colon + 1));
    } else {
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
  });
  var verbose = params.has('verbose');
  var streamed = !params.has('headless');
  var FILES = streamed ? GAME_FILES : GAME_FILES.concat(REST_FILES);
  window.fwLines = [];
  var debug = function (line) { if (verbose) console.log('page: ' + line); };

  // ---- the game's files, fetched with their progress shown, each tried again once by itself
  // and then by the player's button.
  var fileList = $('files');
  var rows = {};
  GAME_FILES.concat(REST_FILES).forEach(function (name) {
    var row = document.createElement('li');
    row.innerHTML = '<span></span><progress max="1" value="0"></progress>';
    fileList.appendChild(row);
    rows[name] = row;
    showProgress(name, 0, 0);
  });
  function megabytes(bytes) { return (bytes / 1048576).toFixed(1) + ' MB'; }
  function showProgress(name, got, total) {
    var row = rows[name];
    row.firstChild.textContent = name + ': ' + (total ? t('{got} of {total}', { got: megabytes(got), total: megabytes(total) }) : megabytes(got));
    row.lastChild.value = total ? Math.min(1, got / total) : 0;
    window.fwProgress = window.fwProgress || {};
    window.fwProgress[name] = { got: got, total: total };
  }

  function fetchOnce(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error('the server answered ' + response.status);
      // The length is that of the bytes read only when the server sent them uncompressed.
      var total = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { showProgress(name, b.byteLength, b.byteLength); return b; });
      }
      var reader = response.body.getReader(), parts = [], got = 0;
      return (function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
            showProgress(name, got, got);
            return bytes.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          showProgress(name, got, total);
          return next();
        });
      })();
    });
  }

  var problem = $('problem'), retry = $('retry');
  var failures = [];
  // Every message shown about a file, in order (for tests).
  window.fwProblems = [];
  function tell(text) {
    problem.textContent = text;
    problem.hidden = false;
    window.fwProblems.push(text);
    // A file of the second package, failing while the game plays: the message covers it.
    if (window.fwFirstFrameAt !== undefined) $('loading').hidden = false;
  }
  function fetchFile(name) {
    return fetchOnce(name).catch(function (error) {
      console.warn('page: ' + name + ' did not load (' + error.message + '); trying again');
      tell(t('{file} did not load. Trying again…', { file: name }));
      return new Promise(function (resolve) { setTimeout(resolve, RETRY_AFTER_MS); }).then(function () {
        return fetchOnce(name);
      });
    }).then(function (bytes) {
      if (!failures.length) {
        problem.hidden = true;
        if (window.fwFirstFrameAt !== undefined) $('loading').hidden = true;
      }
      return bytes;
    }, function (error) {
      console.error('page: ' + name + ' did not load: ' + error.message);
      // Waits for the player's button, then tries once more, and so on.
      return new Promise(function (resolve) {
        failures.push(function () { resolve(fetchFile(name)); });
        tell(t('The game could not be loaded ({file}). Check the connection, then press the button.', { file: name }));
        retry.hidden = false;
      });
    });
  }
  retry.addEventListener('click', function () {
    retry.hidden = true;
    problem.hidden = true;
    var again = failures;
    failures = [];
    again.forEach(function (f) { f(); });
  });

  // ---- the browser's storage: IndexedDB, which may be missing or blocked; without it the game
  // plays from memory and a note says that nothing will be kept.
  function storageWorks() {
    return new Promise(function (resolve) {
      var timer = setTimeout(function () { resolve(false); }, 3000);
      var done = function (works) { clearTimeout(timer); resolve(works); };
      try {
        if (!window.indexedDB) { done(false); return; }
        var request = indexedDB.open('frandelwickery-probe');
        request.onsuccess = function () { request.result.close(); done(true); };
        request.onerror = function (event) { event.preventDefault(); done(false); };
        request.onblocked = function () { done(false); };
      } catch (e) {
        done(false);
      }
    });
  }
  var kept = false;
  function noStorage(why) {
    kept = false;
    console.warn('page: progress will not be kept (' + why + ')');
    $('note').hidden = false;
    setTimeout(function () { $('note').hidden = true; }, 15000);
  }

  // Writing the data folder back to IndexedDB: one write at a time, another one after it when
  // something changed meanwhile. Only the tab that owns the saves writes. window.fwKept counts
  // the finished writes (for tests).
  var writing = false, again = false, afterWrite = [];
  window.fwKept = 0;
  function keep(done) {
    if (done) afterWrite.push(done);
    if (!kept || !owner.held) {
      afterWrite.splice(0).forEach(function (f) { f(); });
      return;
    }
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.error('page: the saves could not be written: ' + error);
      window.fwKept++;
      if (again) { again = false; keep(); return; }
      afterWrite.splice(0).forEach(function (f) { f(); });
    });
  }
  var photoLink = $('photo');
  function pictureLink(link, bytes) {
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  }
  function offerPhoto(taken) {
    var bytes = FS.readFile(DATA + '/Image_Save.png');
    pictureLink(photoLink, bytes);
    photoLink.hidden = false;
    if (taken) addToAlbum(bytes);
    layOut();
  }

  // ---- the album: every photo the camera button takes, in the data folder's album folder
  // (kept with the saves, or in memory without storage), named for the local time it was
  // taken as the desktop program names them: frandelwickery-2027-01-03-101542.png, then -2,
  // -3 within the same second. The latest ALBUM_KEEPS are kept, the oldest dropped.
  var ALBUM = DATA + '/album', ALBUM_KEEPS = 50;
  var ALBUM_NAME = /^frandelwickery-(\d{4})-(\d\d)-(\d\d)-(\d\d)(\d\d)(\d\d)(?:-(\d+))?\.png$/;
  function two(n) { return (n < 10 ? '0' : '') + n; }
  // Oldest first: by the time, then by the number within the second.
  function takenOrder(name) {
    var m = ALBUM_NAME.exec(name);
    return m.slice(1, 7).join('') + ('000' + (m[7] || 1)).slice(-4);
  }
  function albumNames() {
    var names;
    try { names = FS.readdir(ALBUM); } catch (e) { return []; }
    return names.filter(function (n) { return ALBUM_NAME.test(n); }).sort(function (a, b) {
      var x = takenOrder(a), y = takenOrder(b);
      return x < y ? -1 : x > y ? 1 : 0;
    });
  }
  function addToAlbum(bytes) {
    try { FS.mkdir(ALBUM); } catch (e) { /* there already */ }
    var now = new Date();
    var stamp = now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate()) + '-' +
      two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds());
    var taken = albumNames(), name;
    for (var n = 1; ; ++n) {
      name = 'frandelwickery-' + stamp + (n > 1 ? '-' + n : '') + '.png';
      if (taken.indexOf(name) < 0) break;
    }
    FS.writeFile(ALBUM + '/' + name, bytes);
    debug('the photo is kept in the album as ' + name);
    albumNames().slice(0, -ALBUM_KEEPS).forEach(function (old) { FS.unlink(ALBUM + '/' + old); });
    showAlbum();
  }
  // The album's list, the latest photo first, each with the date and time it was taken.
  var albumButton = $('album-open'), albumList = $('album');
  function showAlbum() {
    Array.prototype.forEach.call(albumList.querySelectorAll('a'), function (link) { URL.revokeObjectURL(link.href); });
    albumList.textContent = '';
    var names = albumNames().reverse();
    names.forEach(function (name) {
      var m = ALBUM_NAME.exec(name);
      var when = new Date(+m[1], m[2] - 1, +m[3], +m[4], +m[5], +m[6]);
      var item = document.createElement('li'), link = document.createElement('a');
      link.download = name;
      // Photos of the same second are told apart by their number, as in their names.
      link.textContent = when.toLocaleString(document.documentElement.lang, { dateStyle: 'medium', timeStyle: 'medium' }) +
        (m[7] ? ' (' + m[7] + ')' : '');
      link.title = name;
      pictureLink(link, FS.readFile(ALBUM + '/' + name));
      item.appendChild(link);
      albumList.appendChild(item);
    });
    albumButton.hidden = !names.length;
    if (!names.length) openAlbum(false);
    layOut();
  }
  function openAlbum(open) {
    albumList.hidden = !open;
    albumButton.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
  albumButton.addEventListener('click', function () { openAlbum(albumList.hidden); });

  // ---- one owner of the saves: the tab that holds the lock. Another tab waits, showing that
  // the game is open elsewhere, and starts only once the owner is closed or gone for good (put
  // away by the browser: frozen, or kept in its back-and-forward cache).
  var LOCK = 'frandelwickery-saves';
  var owner = { held: !navigator.locks, release: null, started: false };
  function holdLock(lock) {
    if (!lock) return Promise.resolve(false);
    owner.held = true;
    debug('this tab owns the saves');
    return new Promise(function (resolve) { owner.release = resolve; }).then(function () { return true; });
  }
  function acquire() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function (got) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (lock) got();
        return holdLock(lock);
      }).then(function (held) {
        if (held) return;
        // Another tab has it: wait for it.
        $('elsewhere').hidden = false;
        debug('the game is open in another tab: waiting');
        navigator.locks.request(LOCK, function (lock) {
          $('elsewhere').hidden = true;
          got();
          return holdLock(lock);
        });
      });
    });
  }
  function letGo() {
    if (!owner.release) return;
    owner.release();
    owner.release = null;
    owner.held = false;
  }
  window.addEventListener('pagehide', letGo);
  document.addEventListener('freeze', letGo);
  // Back from the browser's cache or from being frozen: another tab may have taken the saves
  // meanwhile; then this one gives way, and reloads to read them afresh when it owns them again.
  function comeBack() {
    if (!navigator.locks || owner.held || !owner.started) return;
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) { return holdLock(lock); }).then(function (held) {
      if (held) return;
      $('elsewhere').hidden = false;
      if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop();
      navigator.locks.request(LOCK, function () { location.reload(); return new Promise(function () {}); });
    });
  }
  window.addEventListener('pageshow', function (event) { if (event.persisted) comeBack(); });
  document.addEventListener('resume', comeBack);

  // ---- the page's buttons: in a letterbox bar when one is wide enough for them, else folded
  // into the small control in the corner.
  var controls = $('controls'), more = $('more');
  // The room a bar needs for the buttons: beside the picture they stand one above the other,
  // their words wrapped; below it they stand in a row.
  var SIDE_BAR_ROOM = 110, BOTTOM_BAR_ROOM = 48;
  function pictureBox() {
    var w = window.innerWidth, h = window.innerHeight, scale = Math.min(w / 1024, h / 768);
    return { width: 1024 * scale, height: 768 * scale, sideBar: (w - 1024 * scale) / 2, bottomBar: (h - 768 * scale) / 2 };
  }
  function layOut() {
    var box = pictureBox();
    controls.classList.remove('bar-side', 'bar-bottom', 'folded');
    if (box.sideBar >= SIDE_BAR_ROOM) {
      controls.classList.add('bar-side');
      controls.style.width = box.sideBar + 'px';
    } else if (box.bottomBar >= BOTTOM_BAR_ROOM) {
      controls.classList.add('bar-bottom');
      controls.style.width = '';
      controls.style.height = box.bottomBar + 'px';
    } else {
      controls.classList.add('folded');
      controls.style.width = controls.style.height = '';
    }
    if (!controls.classList.contains('bar-bottom')) controls.style.height = '';
    checkTurn(box);
  }
  more.addEventListener('click', function () {
    var open = controls.classList.toggle('open');
    more.setAttribute('aria-expanded', open ? 'true' : 'false');
  });
  // The whole page goes full screen, its buttons with it; while it is, Escape only leaves full
  // screen and never reaches the game as its back key.
  $('fullscreen').addEventListener('click', function () {
    var root = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (root.requestFullscreen) root.requestFullscreen().catch(function () {});
    else if (root.webkitRequestFullscreen) root.webkitRequestFullscreen();
    controls.classList.remove('open');
    canvas.focus();
  });
  var leftFullscreenAt = -1e9;
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement) leftFullscreenAt = performance.now();
    $('fullscreen').textContent = document.fullscreenElement ? t('Leave full screen') : t('Full screen');
  });
  function escapeInFullscreen(event) {
    if (event.key !== 'Escape') return;
    // The browser may leave full screen on the key's press, before the page sees it.
    if (!document.fullscreenElement && performance.now() - leftFullscreenAt > 500) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    if (event.type === 'keydown' && document.fullscreenElement) document.exitFullscreen();
  }
  window.addEventListener('keydown', escapeInFullscreen, true);
  window.addEventListener('keyup', escapeInFullscreen, true);

  // ---- a window too tall for the picture (a phone held upright): a picture asks to turn it,
  // and the game waits until it is turned back.
  var TURN_BELOW = 0.45;
  var waitingForTurn = false;
  function checkTurn(box) {
    var tall = window.innerHeight > window.innerWidth &&
      (box.width * box.height) / (window.innerWidth * window.innerHeight) < TURN_BELOW;
    $('turn').hidden = !tall;
    if (tall === waitingForTurn) return;
    waitingForTurn = tall;
    window.fwWaitingForTurn = tall;
    debug(tall ? 'waiting for the device to be turned' : 'turned: playing on');
    if (window.fwFirstFrameAt === undefined) return; // the first frame pauses it
    hold('turn', tall);
  }
  // The game waits while any reason holds it: the device to be turned, the second package.
  var holds = {}, held = false;
  function hold(reason, on) {
    holds[reason] = on;
    var any = Object.keys(holds).some(function (r) { return holds[r]; });
    if (any === held) return;
    held = any;
    pauseGame(any);
  }
  function pauseGame(pause) {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (pause) {
      Module.pauseMainLoop();
      if (audio && audio.state === 'running') audio.suspend();
    } else {
      Module.resumeMainLoop();
      if (audio && audio.state === 'suspended') audio.resume();
    }
  }
  // The buttons are no use while one of the page's own screens covers the game.
  var covers = Array.prototype.slice.call(document.querySelectorAll('.cover'));
  function showButtons() {
    controls.hidden = covers.some(function (cover) { return !cover.hidden; });
  }
  var watch = new MutationObserver(showButtons);
  covers.forEach(function (cover) { watch.observe(cover, { attributes: true, attributeFilter: ['hidden'] }); });
  showButtons();
  window.addEventListener('resize', layOut);
  // Turning a phone or tablet resizes the page; the canvas follows (SDL hears the resize).
  window.addEventListener('orientationchange', function () { window.dispatchEvent(new Event('resize')); });
  layOut();

  // ---- a tab the browser discarded (to free memory) and reloads when it is shown again goes
  // on at the level its child had reached: the tab's session keeps it. Any other start, a
  // reload by the player or a new tab, starts as a launch does.
  var LEVEL_KEY = 'frandelwickery-level';
  var restoredLevel = 0;
  try {
    if (document.wasDiscarded) restoredLevel = Number(sessionStorage.getItem(LEVEL_KEY)) || 0;
    else sessionStorage.removeItem(LEVEL_KEY);
  } catch (e) {
    debug('no session storage: a discarded tab will start afresh');
  }
  function keepLevel(level) {
    try { sessionStorage.setItem(LEVEL_KEY, String(level)); } catch (e) { /* nothing to keep it in */ }
  }

  // ---- the second package's files into the game's asset folder
  function unpackRest(files) {
    var index = JSON.parse(new TextDecoder().decode(files['frandelwickery-rest.data.json']));
    var bytes = new Uint8Array(files['frandelwickery-rest.data']);
    try { FS.mkdir('/game'); } catch (e) { /* there already */ }
    Object.keys(index).forEach(function (name) {
      FS.writeFile('/game/' + name, bytes.subarray(index[name][0], index[name][1]));
    });
    debug('the second package is in: ' + Object.keys(index).length + ' files');
  }
  var restIn = false;
  function bringRest() {
    var files = {};
    // On a link too slow to bring it before the loading screen ends, the game waits for it.
    var due = setTimeout(function () {
      if (restIn) return;
      debug('waiting for the second package');
      $('note').textContent = t('Still loading…');
      $('note').hidden = false;
      hold('files', true);
    }, REST_DUE_MS);
    Promise.all(REST_FILES.map(function (name) {
      return fetchFile(name).then(function (bytes) { files[name] = bytes; });
    })).then(function () {
      unpackRest(files);
      restIn = true;
      window.fwRestIn = performance.now();
      clearTimeout(due);
      Module._fw_rest_arrived();
      if (holds.files) {
        $('note').hidden = true;
        hold('files', false);
      }
    });
  }

  // ---- the game itself
  function startGame(files) {
    owner.started = true;
    window.Module = {
      canvas: canvas,
      arguments: args,
      wasmBinary: files['frandelwickery.wasm'],
      getPreloadedPackage: function () { return files['frandelwickery.data']; },
      print: params.has('lines') ? function (line) { window.fwLines.push(line); console.log(line); } : function (line) { console.log(line); },
      printErr: function (line) { console.warn(line); },
      preRun: [function () {
        if (!streamed) unpackRest(files);
        FS.mkdir(DATA);
        FS.mkdir('/shots');
        FS.mkdir('/script');
        if (kept) {
          FS.mount(IDBFS, {}, DATA);
          addRunDependency('storage');
          FS.syncfs(true, function (error) {
            if (error) {
              noStorage('the saves could not be read: ' + error);
            }
            removeRunDependency('storage');
          });
        }
        if (script) {
          addRunDependency('script');
          fetch(script).then(function (r) { return r.text(); }).then(function (text) {
            FS.writeFile('/script/run.script', text);
            removeRunDependency('script');
          });
        }
      }],
      fwRestoredLevel: restoredLevel,
      fwText: t,
      fwLevel: keepLevel,
      fwKeep: function (photo, taken) {
        if (photo) offerPhoto(taken);
        keep();
      },
      fwFirstFrame: function () {
        window.fwFirstFrameAt = performance.now();
        showAlbum();
        $('loading').hidden = true;
        canvas.focus();
        hold('turn', waitingForTurn);
        if (streamed) bringRest();
        registerWorker();
      },
      fwRunEnded: function (code) {
        keep(function () { window.fwRunEnded = { code: code }; });
      },
      fwLeft: function () {
        $('status').textContent = t('Bye! Reload the page to play again.');
        $('files').hidden = true;
        $('loading').hidden = false;
        canvas.hidden = true;
      },
    };
    var code = new TextDecoder().decode(files['frandelwickery.js']);
    var element = document.createElement('script');
    element.textContent = code + '\n//# sourceURL=frandelwickery.js';
    document.body.appendChild(element);
  }

  // ---- the service worker keeps every file of this build for playing offline; a build that
  // arrived since is taken on at the next start, before anything of the game is loaded, when
  // no other tab still plays the old one.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || params.has('no-offline')) return;
    navigator.serviceWorker.register('sw.js').then(function () {
      debug('the service worker is registered');
    }, function (error) { console.warn('page: no service worker: ' + error.message); });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) { debug('persistent storage: ' + granted); });
    }
  }
  function newerBuild() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return Promise.resolve(false);
    return navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting) return false;
      return new Promise(function (resolve) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function (event) { resolve(event.data === 'taking-over'); };
        registration.waiting.postMessage('take-over', [channel.port2]);
      });
    }).then(function (taking) {
      if (!taking) return false;
      debug('a newer build takes over');
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      return true;
    }, function () { return false; });
  }

  newerBuild().then(function (reloading) {
    if (reloading) return;
    var files = {};
    var loaded = Promise.all(FILES.map(function (name) {
      return fetchFile(name).then(function (bytes) { files[name] = bytes; });
    }));
    var stored = storageWorks().then(function (works) {
      kept = works;
      if (!works) noStorage('no IndexedDB');
    });
    Promise.all([loaded, stored, acquire()]).then(function () {
      $('status').textContent = t('Starting…');
      startGame(files);
    });
  });
})();
