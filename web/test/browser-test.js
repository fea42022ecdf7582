// The browser build played in headless Chromium as a player would: load the
// page, see the first frame, solve the first message's puzzles with real
// mouse and touch input (a drag onto a cell, taps for the rest), send the
// reply, reload, and find the progress still there; then close it (pagehide)
// and send it to the background (visibilitychange), and find what was not
// saved yet flushed to IndexedDB.
//
//   node browser-test.js URL CONTENT_DIR FONT_CHARACTERS OUT_DIR
//
// FONT_CHARACTERS is the build's list of the code points its cut-down fonts
// draw (build/web/font-characters.json).
//
// Prints one line per check and the figures (first frame, sizes); writes
// screenshots to OUT_DIR; exits 1 on the first failed check.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, contentDir, fontCharacters, outDir] = process.argv.slice(2);
const drawable = new Set(JSON.parse(fs.readFileSync(fontCharacters, 'utf8')));
const viewport = {width: 450, height: 800, deviceScaleFactor: 2, hasTouch: true, isMobile: false};
const kWait = 20000;  // ms: generous for a loaded CI machine; only failures wait this long

let passed = 0;
function check(ok, what, detail) {
  if (!ok) throw new Error(what + (detail === undefined ? '' : ': ' + detail));
  passed++;
  console.log('ok   ' + what + (detail === undefined ? '' : ' (' + detail + ')'));
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

// --- the content, to know the contact and the letters of each emoji ---
function readJson(file) { return JSON.parse(fs.readFileSync(path.join(contentDir, file), 'utf8')); }
const firstConversation = readJson('level_table.json')._level[0].levelData;
const contactName = readJson(firstConversation + '.json').nickName;
const letterOf = {};
for (const file of fs.readdirSync(path.join(contentDir, 'alphabets'))) {
  for (const entry of readJson('alphabets/' + file)._alphabet)
    for (const sprite of entry.emoji) letterOf[sprite] = entry.letter.toUpperCase();
}

// --- the scene, as the game publishes it (rects in canvas pixels) ---
async function scene(page) {
  return JSON.parse(await page.evaluate(() => Module.wordchat.sceneJson()));
}
function find(node, pred) {
  if (pred(node)) return node;
  for (const c of node.children || []) { const r = find(c, pred); if (r) return r; }
  return null;
}
function findAll(node, pred, out = []) {
  if (pred(node)) out.push(node);
  for (const c of node.children || []) findAll(c, pred, out);
  return out;
}
const named = name => n => n.name === name && n.active;

// Characters on screen that the page's fonts cannot draw (they would show as
// boxes): the fonts are cut down to what the build found in content and code.
function undrawable(root) {
  const missing = new Set();
  for (const node of findAll(root, n => n.active && typeof n.text === 'string')) {
    for (const ch of node.text) {
      const cp = ch.codePointAt(0);
      if (cp <= 0x20 || cp === 0xA0 || cp === 0x200D || cp === 0xFE0F || drawable.has(cp)) continue;
      missing.add('U+' + cp.toString(16).toUpperCase() + ' in "' + node.text + '"');
    }
  }
  return [...missing];
}

// Canvas pixels to page (CSS) coordinates.
async function canvasBox(page) {
  return page.evaluate(() => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height};
  });
}
function toPage(box, rect) {
  const s = box.width / box.pixelWidth;
  return {x: box.x + rect[0] * s, y: box.y + rect[1] * s, width: rect[2] * s, height: rect[3] * s};
}
function center(r) { return {x: r.x + r.width / 2, y: r.y + r.height / 2}; }

async function waitFor(page, what, fn, timeout = kWait) {
  const t0 = Date.now();
  for (;;) {
    const result = await fn();
    if (result) return result;
    if (Date.now() - t0 > timeout) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

// Statistics of screen regions (page coordinates), from a screenshot decoded
// in the page itself: colours in use, the share of the commonest, and how
// many pixels are dark (text).
async function regionStats(page, regions) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (png, regions, dpr) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    return regions.map(r => {
      const x = Math.round(r.x * dpr), y = Math.round(r.y * dpr);
      const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
      const d = ctx.getImageData(x, y, w, h).data;
      const counts = new Map();
      let dark = 0;
      for (let i = 0; i < d.length; i += 4) {
        const key = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
        counts.set(key, (counts.get(key) || 0) + 1);
        if (0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2] < 90) dark++;
      }
      const top = Math.max(...counts.values());
      return {colours: counts.size, commonest: top / (w * h), dark};
    });
  }, png, regions, viewport.deviceScaleFactor);
}

async function firstFrame(page, label) {
  const ms = await waitFor(page, 'the first frame (' + label + ')', () => page.evaluate(
    () => window.Module && Module.wordchat && Module.wordchat.firstFrameMs >= 0 ? Module.wordchat.firstFrameMs : 0));
  console.log(`first frame (${label}): ${ms.toFixed(0)} ms after the page started loading`);
  return ms;
}

// Pointer gestures. A drag moves in steps so the game sees it travel.
async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) {
    await page.mouse.move(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
    await sleep(16);
  }
  await sleep(50);
  await page.mouse.up();
}
async function touchDrag(page, from, to) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 12; i++) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
    await sleep(16);
  }
  await sleep(50);
  await page.touchscreen.touchEnd();
}
async function mouseTap(page, at) { await page.mouse.click(at.x, at.y, {delay: 40}); }
async function touchTap(page, at) { await page.touchscreen.tap(at.x, at.y); }

// The first active board row with empty cells: its cells in order, each with
// the letter its emoji stands for and whether it holds a tile already.
function openCells(root) {
  const rows = findAll(root, n => /^Row\d+$/.test(n.name) && n.active);
  const cells = [];
  for (const row of rows) {
    for (const cell of (row.children || []).filter(named('Cell'))) {
      const hint = find(cell, named('Hint'));
      const tile = find(cell, named('Tile'));
      cells.push({cell, letter: hint && letterOf[hint.sprite], filled: !!tile, slot: find(cell, named('Slot'))});
    }
  }
  return cells;
}
function poolTile(root, letter) {
  const pool = find(root, named('AnswerPool'));
  return pool && (pool.children || []).filter(named('Tile')).find(t => {
    const l = find(t, named('Letter'));
    return l && l.text.toUpperCase() === letter;
  });
}
function replyText(root) {
  const line = find(root, named('ReplyLine'));
  const text = line && find(line, n => n.name === 'Text');
  return text ? text.text : '';
}

// Waits until the board stops moving (tiles fly in, cells pop up) for a
// little while: gestures aim at where things are drawn.
async function settledBoard(page) {
  let last = '', since = Date.now();
  return waitFor(page, 'the board to settle', async () => {
    const root = await scene(page);
    const board = JSON.stringify(find(root, named('Board')));
    if (board !== last) { last = board; since = Date.now(); return null; }
    return Date.now() - since >= 300 ? root : null;
  });
}

// Solves the board on screen: the first empty cell by a drag, the others by
// taps in order (a tap fills the first empty cell). Returns the cells solved.
async function solveBoard(page, drag, tap) {
  let root = await settledBoard(page);
  const cells = openCells(root).filter(c => !c.filled);
  if (cells.length === 0) return 0;
  for (let i = 0; i < cells.length; i++) {
    const c = cells[i];
    if (!c.letter) throw new Error('no letter known for the emoji of cell ' + i);
    const before = openCells(root).filter(x => x.filled).length;
    const landed = async () => {
      const now = await scene(page);
      const filled = openCells(now).filter(x => x.filled).length;
      return filled > before || openCells(now).length === 0 ? now : null;
    };
    // About one run in twenty, a gesture was lost under load. One cause is
    // mended (a slow frame that held a press and its travel judged the
    // press where the frame ended, engine/input/EventSystem); should one
    // still be lost, it is repeated once, and said; a second loss fails.
    for (let attempt = 0;; attempt++) {
      const tile = poolTile(root, c.letter);
      if (!tile) throw new Error('no tile ' + c.letter + ' in the pool');
      const box = await canvasBox(page);
      const from = center(toPage(box, tile.rect));
      if (i === 0) await drag(page, from, center(toPage(box, c.slot.rect)));
      else await tap(page, from);
      // Wait until it sits in a cell before the next gesture.
      try {
        root = await waitFor(page, 'tile ' + c.letter + ' to land', landed, attempt === 0 ? kWait / 4 : kWait);
        break;
      } catch (e) {
        if (attempt > 0) throw e;
        console.log('note: tile ' + c.letter + ' did not land; the gesture is repeated');
        root = await settledBoard(page);
        const late = await landed();
        if (late) { root = late; break; }
      }
    }
  }
  return cells.length;
}

async function savedFiles(page) {
  return page.evaluate(() => {
    const read = p => { try { return Module.FS.readFile(p, {encoding: 'utf8'}); } catch (e) { return null; } };
    return {prefs: read('/data/prefs.json'), deviceId: read('/data/device_id'),
            pending: Module.wordchat.syncing || Module.wordchat.again, syncs: Module.wordchat.syncs,
            errors: Module.wordchat.syncErrors};
  });
}
// A file of the data folder as IndexedDB holds it (IDBFS keeps one record
// per path in the database named after the mount point), or null.
async function storedFile(page, file) {
  return page.evaluate(file => new Promise(resolve => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      try {
        const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(file);
        get.onsuccess = () => {
          const v = get.result;
          db.close();
          resolve(v && v.contents ? new TextDecoder().decode(v.contents) : null);
        };
        get.onerror = () => { db.close(); resolve(null); };
      } catch (e) { db.close(); resolve(null); }
    };
  }), file);
}
function playerData(prefs) {
  try { return JSON.parse(JSON.parse(prefs).PlayerData); } catch (e) { return null; }
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wordchat-chromium-'));
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to start as root; only then go without.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.WORDCHAT_CHROMIUM || '/usr/bin/chromium',
                                          headless: true, args, userDataDir: profile, protocolTimeout: 60000});
  const errors = [];
  let page = null;
  try {
    page = await browser.newPage();
    await page.setViewport(viewport);
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('requestfailed', r => errors.push('request failed: ' + r.url()));
    page.on('response', r => { if (r.status() >= 400) errors.push(r.status() + ' ' + r.url()); });

    // 1. Load and first frame.
    await page.goto(url, {waitUntil: 'load'});
    const first = await firstFrame(page, 'fresh profile');
    // What came over the wire (gzipped by the server) and what it unpacked to.
    const sizes = await page.evaluate(() => performance.getEntriesByType('resource')
      .map(e => ({name: e.name.split('/').pop(), bytes: e.encodedBodySize, unpacked: e.decodedBodySize})));
    const total = sizes.reduce((s, e) => s + e.bytes, 0);
    const kb = n => (n / 1024).toFixed(0) + ' KB';
    console.log('downloads: ' + sizes.map(e => `${e.name} ${kb(e.bytes)} (${kb(e.unpacked)} unpacked)`).join(', ') +
                `; total ${kb(total)} (${kb(sizes.reduce((s, e) => s + e.unpacked, 0))} unpacked)`);
    check(first > 0, 'the game drew its first frame');
    // The page's size budget: what a phone downloads before it can play
    // (about 1,240 KB of wasm and 1,277 KB sent when last set, 553 KB of it
    // the emoji font, which grows with the content).
    const wasm = sizes.filter(e => e.name.endsWith('.wasm')).reduce((s, e) => s + e.unpacked, 0);
    const kWasmBudget = 1600 * 1024, kSentBudget = 1300 * 1024;
    check(wasm > 0 && wasm <= kWasmBudget && total <= kSentBudget, 'the downloads fit the budget',
          `wasm ${kb(wasm)} of ${kb(kWasmBudget)}, all downloads ${kb(total)} of ${kb(kSentBudget)} as sent`);

    // 2. The canvas: phone-shaped, filling the page, sharp on a 2x screen.
    const box = await canvasBox(page);
    check(Math.abs(box.width / box.height - 9 / 16) < 0.01, 'the canvas has the phone\'s shape',
          `${box.width}x${box.height} CSS px`);
    check(Math.abs(box.height - viewport.height) <= 1 || Math.abs(box.width - viewport.width) <= 1,
          'the canvas fills the page');
    check(Math.abs(box.pixelWidth - box.width * viewport.deviceScaleFactor) <= 1,
          'the canvas has a pixel per device pixel', `${box.pixelWidth}x${box.pixelHeight}`);

    // 3. The game on it: not blank, and the header's contact name drawn.
    await sleep(500);
    let root = await scene(page);
    const nick = find(root, named('NickName'));
    check(nick && nick.text.toLowerCase() === contactName.toLowerCase(), 'the header names the contact',
          nick && nick.text);
    const nameRect = toPage(box, nick.rect);
    const besideName = {x: nameRect.x + nameRect.width + 4, y: nameRect.y, width: 20, height: nameRect.height};
    const [whole, name, beside] = await regionStats(page, [box, nameRect, besideName]);
    check(whole.colours > 50 && whole.commonest < 0.9, 'the canvas shows a picture, not a blank',
          `${whole.colours} colours, commonest ${(whole.commonest * 100).toFixed(0)}%`);
    check(name.dark > 100 && beside.dark < 5, 'the contact\'s name is drawn in the header',
          `${name.dark} dark pixels on the name, ${beside.dark} beside it`);
    check(undrawable(root).length === 0, 'the fonts have every character on screen', undrawable(root).join(', '));
    // The page's sounds are re-encoded (web/pack-assets.py): all of them load.
    const soundProblems = (await page.evaluate(() => Module.wordchatLog)).filter(l => l.includes('sound'));
    check(soundProblems.length === 0, 'the sounds loaded', soundProblems.join('; '));
    await page.screenshot({path: path.join(outDir, 'browser-first-frame.png')});

    // 4. Play: close the tutorial with a tap, then solve the boards of the
    // first message: mouse drag and touch taps, then touch drag and mouse taps.
    const tutorial = await waitFor(page, 'the tutorial', async () => {
      const r = await scene(page);
      const t = find(r, named('Tutorial'));
      return t ? t : (await page.evaluate(() => Module.wordchat.frames) > 240 ? 'none' : null);
    });
    if (tutorial !== 'none') {
      await touchTap(page, center(toPage(box, find(tutorial, named('Dim')).rect)));
      await waitFor(page, 'the tutorial to close', async () => !find(await scene(page), named('Tutorial')));
      check(true, 'a tap closes the tutorial');
    }
    const gestures = [[mouseDrag, touchTap], [touchDrag, mouseTap]];
    let boards = 0;
    const replyBefore = replyText(await scene(page));
    const sendDisabled = find(await scene(page), named('Send')).color;
    for (let round = 0; round < 6 && replyText(await scene(page)).includes('_'); round++) {
      const [drag, tap] = gestures[boards % 2];
      const solved = await solveBoard(page, drag, tap);
      if (solved) boards++;
      // The solved word flies into the reply; the next board follows.
      await waitFor(page, 'the next board or a full reply', async () => {
        const r = await scene(page);
        return !replyText(r).includes('_') || openCells(r).some(c => !c.filled);
      });
    }
    root = await scene(page);
    const reply = replyText(root);
    check(boards > 0 && !reply.includes('_'), 'drags and taps solved the boards and filled the reply',
          `${boards} boards: "${replyBefore}" -> "${reply}"`);

    // 5. Send once it lights up, and wait for the progress to reach IndexedDB.
    const send = await waitFor(page, 'the send button to light up', async () => {
      const s = find(await scene(page), named('Send'));
      return s && s.color !== sendDisabled ? s : null;
    });
    const saved = await savedFiles(page);
    await mouseTap(page, center(toPage(box, send.rect)));
    await waitFor(page, 'the reply in the chat', async () => {
      const r = await scene(page);
      return findAll(r, n => n.name === 'Text' && n.active && n.text === reply).length > 1 ||
             replyText(r) !== reply;
    });
    const progress = await waitFor(page, 'the progress to be saved', async () => {
      const f = await savedFiles(page);
      return f.prefs && f.prefs !== saved.prefs && !f.pending ? f : null;
    });
    check(progress.errors === 0, 'the progress was written through to IndexedDB', `${progress.syncs} syncs`);
    await sleep(300);
    await page.screenshot({path: path.join(outDir, 'browser-after-send.png')});
    const afterSend = undrawable(await scene(page));
    check(afterSend.length === 0, 'the fonts have every character of the chat', afterSend.join(', '));
    // The page's emoji pictures are re-encoded (web/subset-fonts.py): each
    // one shown so far decoded (a broken one is drawn as a '?' and logged).
    const emojiProblems = (await page.evaluate(() => Module.wordchatLog)).filter(l => l.includes('emoji sprite'));
    check(emojiProblems.length === 0, 'the emoji drew', emojiProblems.join('; '));

    // 6. Reload: the same progress, the same device, the game where it was.
    await page.reload({waitUntil: 'load'});
    await firstFrame(page, 'reload');
    const after = await savedFiles(page);
    check(after.prefs === progress.prefs, 'the saved progress survived the reload',
          JSON.stringify(playerData(after.prefs)));
    // (Made when something first asks for it.)
    check(after.deviceId === progress.deviceId, 'the device id survived the reload',
          after.deviceId ? after.deviceId.trim() : 'none made yet');
    const before = playerData(saved.prefs), now = playerData(after.prefs);
    check(now && now.level === (before ? before.level : 0) + 1, 'sending moved the progress to the next message',
          `level ${before ? before.level : 0} -> ${now && now.level}`);
    // The contact's message of that level is what the chat shows now.
    const expected = readJson(firstConversation + '.json')._messages[now.level].answer;
    // (A bubble wraps long lines: compare with the breaks as spaces.)
    const asOneLine = t => (t || '').replace(/\s+/g, ' ').trim();
    await waitFor(page, 'the chat to show "' + expected + '"', async () =>
      findAll(find(await scene(page), named('Chat')),
              n => n.name === 'Text' && n.active && asOneLine(n.text) === expected).length);
    check(true, 'the game resumed at the saved message', expected);
    await page.screenshot({path: path.join(outDir, 'browser-after-reload.png')});
    const [f0, t0] = await page.evaluate(() => [Module.wordchat.frames, performance.now()]);
    await sleep(1000);
    const [f1, t1] = await page.evaluate(() => [Module.wordchat.frames, performance.now()]);
    console.log(`frame rate: ${((f1 - f0) * 1000 / (t1 - t0)).toFixed(0)} frames a second (headless, software GL)`);

    // 7. A page turned sideways: the canvas keeps the phone's shape, fills
    // the height, and the game lays out at the new pixel size.
    await page.setViewport({...viewport, width: 1000, height: 700});
    const wide = await waitFor(page, 'the canvas pixels and the game to follow the page', async () => {
      const b = await canvasBox(page);
      const r = await scene(page);
      const sharp = Math.abs(b.pixelWidth - b.width * viewport.deviceScaleFactor) <= 1;
      return Math.abs(b.height - 700) <= 1 && sharp && r.rect[2] === b.pixelWidth && r.rect[3] === b.pixelHeight ? b : null;
    });
    check(Math.abs(wide.width / wide.height - 9 / 16) < 0.01, 'a resized page keeps the phone\'s shape, sharp',
          `${wide.width}x${wide.height} CSS px, ${wide.pixelWidth}x${wide.pixelHeight} pixels`);
    await sleep(300);
    await page.screenshot({path: path.join(outDir, 'browser-wide.png')});

    // 8. A page closed or sent to the background flushes what only the next
    // save would have taken to IndexedDB (the analytics lines are appended,
    // never replaced). A file the game has not saved stands for them.
    for (const [event, fire] of [
      ['pagehide', () => window.dispatchEvent(new Event('pagehide'))],
      ['visibilitychange', () => {
        Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.visibilityState;
      }]]) {
      const probe = '/data/flush-' + event;
      await page.evaluate(p => Module.FS.writeFile(p, 'unsaved'), probe);
      await sleep(500);
      const quiet = await storedFile(page, probe) === null;
      const syncs = (await savedFiles(page)).syncs;
      await page.evaluate(fire);
      const flushed = await waitFor(page, 'the flush on ' + event + ' to reach IndexedDB', async () => {
        const f = await savedFiles(page);
        return !f.pending && await storedFile(page, probe) === 'unsaved' ? f : null;
      });
      const analytics = await page.evaluate(() => {
        try { return Module.FS.readFile('/data/analytics.jsonl', {encoding: 'utf8'}); } catch (e) { return ''; }
      });
      check(quiet && flushed.syncs > syncs && flushed.errors === 0 &&
            ((await storedFile(page, '/data/analytics.jsonl')) || '') === analytics,
            event + ' takes the unsaved files and the analytics lines to IndexedDB',
            `${analytics.split('\n').length - 1} analytics lines`);
      await page.evaluate(p => Module.FS.unlink(p), probe);
    }

    check(errors.length === 0, 'no page errors', errors.join('; '));
  } catch (e) {
    // What the page showed when it went wrong, and what it said.
    if (page) await page.screenshot({path: path.join(outDir, 'browser-failure.png')}).catch(() => {});
    if (errors.length) e.message += ' (page errors: ' + errors.join('; ') + ')';
    throw e;
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(`${passed} passed, 0 failed`);
}

main().catch(e => {
  console.log('FAIL ' + e.message);
  console.log(`${passed} passed, 1 failed`);
  process.exit(1);
});
