// The browser build's smoke test: build-web/ served from 127.0.0.1 (a free port of its own),
// headless Chromium on software GL (SwiftShader) driven over the DevTools protocol with touches:
// splash -> terms (its page opened in the browser's frame and closed) -> agree -> title -> a race,
// a screenshot checked at the player's ball as the game places it, then a reload that must find
// the terms agreed (the save in IndexedDB).
// It prints the page's timings (first frame, frame times in the race) and exits 0 on success.
//   node --experimental-websocket tests/web/smoke.mjs BUILD_WEB_DIR [--keep DIR]
// Every process and folder it makes is removed at the end, on failure too. SMOKE_DEBUG=1 prints
// each state it waits on and the page's console; --keep DIR keeps its screenshots there.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const root = path.resolve(process.argv[2] || "build-web");
const keepAt = process.argv.indexOf("--keep") > 0 ? process.argv[process.argv.indexOf("--keep") + 1] : null;
const WIDTH = 540, HEIGHT = 960;
const STEP_MS = 60_000;  // the longest any one step may take on a slow machine

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
                ".ttf": "font/ttf", ".png": "image/png" };

let server, browser, profile;
const log = (...a) => console.log("web smoke:", ...a);

function fail(message) {
  throw new Error(message);
}

// The build folder over HTTP, gzip where the browser asks for it (as a real host would serve it).
function serve() {
  return new Promise((resolve) => {
    server = http.createServer((req, res) => {
      const url = new URL(req.url, "http://x");
      const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ""));
      if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
      }
      const body = fs.readFileSync(file);
      const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        headers["Content-Encoding"] = "gzip";
        res.writeHead(200, headers);
        res.end(zlib.gzipSync(body, { level: 6 }));
      } else {
        res.writeHead(200, headers);
        res.end(body);
      }
    });
    server.listen(0, "127.0.0.1", () => resolve(server.address().port));
  });
}

function findChromium() {
  for (const c of ["/usr/bin/chromium", "/usr/bin/chromium-browser"]) if (fs.existsSync(c)) return c;
  fail("no chromium (run scripts/setup)");
}

async function startBrowser() {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "ballspire-web-smoke-"));
  browser = spawn(findChromium(), [
    "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--no-first-run", "--no-default-browser-check", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", "--autoplay-policy=no-user-gesture-required",
    `--user-data-dir=${profile}`, "--remote-debugging-port=0", "--remote-allow-origins=*", `--window-size=${WIDTH},${HEIGHT}`, "about:blank",
  ], { stdio: ["ignore", "ignore", "pipe"], detached: true });
  let stderr = "";
  browser.stderr.on("data", (d) => { stderr += d; });
  const portFile = path.join(profile, "DevToolsActivePort");
  const until = Date.now() + STEP_MS;
  while (!fs.existsSync(portFile) || fs.readFileSync(portFile, "utf8").split("\n").length < 2) {
    if (browser.exitCode !== null) fail("chromium ended at start:\n" + stderr.slice(-2000));
    if (Date.now() > until) fail("chromium never opened its DevTools port");
    await sleep(50);
  }
  const port = fs.readFileSync(portFile, "utf8").split("\n")[0].trim();
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === "page");
  if (!page) fail("chromium has no page");
  return page.webSocketDebuggerUrl;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Cdp {
  constructor(url) {
    this.ws = new WebSocket(url);
    this.next = 1;
    this.pending = new Map();
    this.console = [];
    this.ws.onmessage = (e) => {
      const m = JSON.parse(e.data);
      if (m.id && this.pending.has(m.id)) {
        const { resolve, reject } = this.pending.get(m.id);
        this.pending.delete(m.id);
        if (m.error) reject(new Error(JSON.stringify(m.error)));
        else resolve(m.result);
      } else if (m.method === "Runtime.consoleAPICalled") {
        this.console.push(m.params.args.map((a) => a.value ?? a.description).join(" "));
      } else if (m.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
      }
    };
    this.open = new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = () => reject(new Error("no DevTools connection"));
      setTimeout(() => reject(new Error("the DevTools connection never opened")), 10_000);
    });
    this.ws.onclose = () => {
      for (const { reject } of this.pending.values()) reject(new Error("the DevTools connection closed"));
      this.pending.clear();
    };
  }
  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) fail("page: " + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }
}

let cdp;

async function probe(names = []) {
  const text = await cdp.eval(`typeof Module != "undefined" && Module.calledRun ? Module.ccall("ballspire_probe", "string", ["string"], [${JSON.stringify(names.join(","))}]) : ""`);
  return text ? JSON.parse(text) : null;
}

// Drawable pixels (origin bottom left) -> the page's CSS pixels.
async function toPage([x, y]) {
  return cdp.eval(`(() => { const c = Module.canvas, b = c.getBoundingClientRect();
    return [b.left + ${x} * b.width / c.width, b.top + (c.height - ${y}) * b.height / c.height]; })()`);
}

async function waitFor(what, test, ms = STEP_MS) {
  const until = Date.now() + ms;
  for (;;) {
    const state = await probe(what.names || []);
    if (process.env.SMOKE_DEBUG) log(what.label, JSON.stringify(state), cdp.console.slice(-3).join(" | "));
    if (state && test(state)) return state;
    if (Date.now() > until) fail(`${what.label} never came (last state ${JSON.stringify(state)}; console:\n${cdp.console.slice(-20).join("\n")})`);
    await sleep(100);
  }
}

async function touch(at) {
  const [x, y] = await toPage(at);
  const point = [{ x, y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
  await sleep(80);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function tap(name) {
  const state = await waitFor({ label: `"${name}" to be tappable`, names: [name] }, (s) => s.tappable[name]);
  await touch(state.tappable[name]);
  log(`tapped ${name}`);
}

async function loadPage(url) {
  await cdp.send("Page.navigate", { url });
  const until = Date.now() + STEP_MS;
  for (;;) {
    const t = await cdp.eval("typeof Module != 'undefined' && Module.timing ? Module.timing.firstFrameMs : -1");
    if (t >= 0) return t;
    if (Date.now() > until) fail(`no frame was shown (console:\n${cdp.console.slice(-20).join("\n")})`);
    await sleep(20);
  }
}

async function screenshotPng() {
  const r = await cdp.send("Page.captureScreenshot", { format: "png" });
  return Buffer.from(r.data, "base64");
}

// The pixel at CSS (x, y) of the page, read back by the page from a screenshot image.
async function pixelsAt(png, points) {
  const b64 = png.toString("base64");
  return cdp.eval(`(async () => {
    const img = new Image(); img.src = "data:image/png;base64,${b64}"; await img.decode();
    const c = new OffscreenCanvas(img.width, img.height), g = c.getContext("2d"); g.drawImage(img, 0, 0);
    return ${JSON.stringify(points)}.map(([x, y]) => Array.from(g.getImageData(Math.round(x), Math.round(y), 1, 1).data));
  })()`);
}

function stats(ms) {
  const sorted = [...ms].sort((a, b) => a - b);
  const mean = ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length);
  return { frames: ms.length, mean, p95: sorted[Math.floor(0.95 * (sorted.length - 1))] || 0 };
}

async function main() {
  if (!fs.existsSync(path.join(root, "ballspire.html"))) fail(`no ${root}/ballspire.html (make web)`);
  const port = await serve();
  const url = `http://127.0.0.1:${port}/ballspire.html`;
  const wsUrl = await startBrowser();
  cdp = new Cdp(wsUrl);
  await cdp.open;
  await cdp.send("Page.enable");
  await cdp.send("Runtime.enable");
  await cdp.send("Emulation.setDeviceMetricsOverride", { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: true });
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });

  const firstFrame = await loadPage(url);
  log(`first frame ${firstFrame.toFixed(0)} ms after the page started loading`);

  // Splash: its logo, then a tap anywhere moves on.
  await waitFor({ label: "the splash" }, (s) => s.splashWaiting);
  await tap("Background");
  let s = await waitFor({ label: "the terms" }, (st) => st.scene === "TuppScene" || st.scene === "Game07Scene");
  if (s.scene !== "TuppScene") fail("a fresh save went past the terms");
  log("terms shown");
  // The terms page, shown by the browser in a frame over the game, and closed again with OK.
  await tap("ButtonTerms");
  const until = Date.now() + STEP_MS;
  let page = "";
  while (!(page = await cdp.eval(`(() => { const f = document.querySelector("iframe.ballspire-page");
      return f && f.style.display != "none" && f.contentDocument && f.contentDocument.body ?
        f.contentDocument.body.innerText.trim() : ""; })()`))) {
    if (Date.now() > until) fail("the terms page never showed in its frame");
    await sleep(100);
  }
  log(`terms page shown (${page.split("\n")[0].slice(0, 60)}...)`);
  if (keepAt) fs.writeFileSync(path.join(keepAt, "web-terms.png"), await screenshotPng());
  await tap("ButtonOK");
  await waitFor({ label: "the terms page to close", names: ["ButtonAgree"] }, (st) => st.tappable.ButtonAgree);
  if (await cdp.eval(`!!document.querySelector("iframe.ballspire-page") &&
      document.querySelector("iframe.ballspire-page").style.display != "none"`)) fail("the page's frame stayed after OK");
  await tap("ButtonAgree");
  await waitFor({ label: "the title" }, (st) => st.scene === "Game07Scene" && st.baseMove === 1);
  log("title shown");
  await tap("ButtonPlay");
  s = await waitFor({ label: "the race" }, (st) => st.race && st.race.racing);
  log("racing");

  // The race as the browser draws it: frame times over a few seconds.
  await cdp.eval("Module.timing.frameMs.length = 0");
  await sleep(4000);
  const raceFrames = stats(await cdp.eval("Module.timing.frameMs.slice()"));
  log(`race frames at ${WIDTH}x${HEIGHT}: ${raceFrames.frames} frames, mean ${raceFrames.mean.toFixed(1)} ms, p95 ${raceFrames.p95.toFixed(1)} ms`);

  // The screenshot where the game says the player's ball is, held still so that the picture and
  // the state are of the same frame: the ball must be drawn there, unlike beside it (a blank,
  // stale or misplaced canvas fails).
  await cdp.eval("Module._ballspire_hold(1)");
  await sleep(100);
  s = await probe();
  if (!s.race) fail("the race ended before the screenshot");
  const png = await screenshotPng();
  await cdp.eval("Module._ballspire_hold(0)");
  if (keepAt) fs.writeFileSync(path.join(keepAt, "web-race.png"), png);
  const ball = await toPage(s.race.ball);
  const beside = [await toPage(s.race.beside[0]), await toPage(s.race.beside[1])];
  const [ballPx, ...besidePx] = await pixelsAt(png, [ball, ...beside]);
  const rgb = (p) => p.slice(0, 3).join(",");
  log(`ball at (${ball.map((v) => v.toFixed(0)).join(", ")}): ${rgb(ballPx)}; beside it: ${besidePx.map(rgb).join(" and ")}`);
  if (ball[0] < 0 || ball[0] > WIDTH || ball[1] < 0 || ball[1] > HEIGHT) fail("the player's ball is off screen");
  for (const px of besidePx) {
    const differs = Math.abs(ballPx[0] - px[0]) + Math.abs(ballPx[1] - px[1]) + Math.abs(ballPx[2] - px[2]);
    if (differs < 40) fail("the screenshot shows no ball where the game put it");
  }

  // Reload: the agreement was saved to IndexedDB, so the splash leads past the terms.
  await loadPage(url);
  await waitFor({ label: "the splash after the reload" }, (st) => st.splashWaiting);
  await tap("Background");
  s = await waitFor({ label: "the scene after the splash" }, (st) => st.scene === "TuppScene" || st.scene === "Game07Scene");
  if (s.scene !== "Game07Scene") fail("after a reload the terms were asked again: the save did not survive");
  log("reload: terms already agreed");
  if (process.env.SMOKE_DEBUG) log("console:\n" + cdp.console.join("\n"));
  const errors = cdp.console.filter((l) => /^exception|Aborted|error/i.test(l));
  if (errors.length) fail("the page reported errors:\n" + errors.join("\n"));
  console.log(JSON.stringify({ firstFrameMs: Math.round(firstFrame), raceMeanMs: +raceFrames.mean.toFixed(2),
                               raceP95Ms: +raceFrames.p95.toFixed(2), raceFrames: raceFrames.frames }));
}

function cleanUp() {
  try { cdp && cdp.ws.close(); } catch {}
  if (browser && browser.exitCode === null) {
    try { process.kill(-browser.pid, "SIGKILL"); } catch {}
  }
  if (server) server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
}

// Stopped from outside (a time-out): the browser goes too.
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) process.on(signal, () => { cleanUp(); process.exit(1); });

main().then(() => { cleanUp(); process.exit(0); }, (e) => {
  console.error("web smoke: FAILED: " + e.message);
  if (cdp) console.error("page console (last lines):\n" + cdp.console.slice(-30).join("\n"));
  cleanUp();
  process.exit(1);
});
