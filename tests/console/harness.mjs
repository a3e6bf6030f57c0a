// What the console's browser tests stand on: a real pallix-server on a fresh data directory
// (SQLite, or a throwaway PostgreSQL cluster), pallix-bot as the player, and Debian's chromium
// driven by puppeteer-core. Everything started here is stopped by its own handle.

import { execFile, spawn } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, delimiter } from "node:path";
import { promisify } from "node:util";
import puppeteer from "puppeteer-core";

const run = promisify(execFile);

export const settings = {
  server: process.env.PALLIX_SERVER,
  bot: process.env.PALLIX_BOT,
  testPostgres: process.env.PALLIX_TEST_POSTGRES_TOOL,
  resources: process.env.PALLIX_RESOURCES,
  content: process.env.PALLIX_CONTENT,  // the sample themes' catalogue and bundles, if built
  store: process.env.PALLIX_CONSOLE_STORE || "sqlite",
  screenshots: process.env.PALLIX_SCREENSHOTS || join(tmpdir(), "pallix-console-shots"),
};

function findChromium() {
  if (process.env.PALLIX_CHROMIUM) return process.env.PALLIX_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error("no chromium on PATH (set PALLIX_CHROMIUM)");
}

// A throwaway PostgreSQL cluster; its "postgres" database is the store.
export async function startPostgres(scratch) {
  const file = join(scratch, "postgres.dir");
  const { stdout } = await run(settings.testPostgres, ["start", file], { timeout: 60_000 });
  return { url: stdout.trim(), stop: () => run(settings.testPostgres, ["stop", file], { timeout: 60_000 }) };
}

export async function startServer(scratch, storeUrl) {
  const data = join(scratch, "data");
  mkdirSync(data, { recursive: true });
  if (settings.content && existsSync(join(settings.content, "catalogue.json"))) {
    copyFileSync(join(settings.content, "catalogue.json"), join(data, "catalogue.json"));
    symlinkSync(join(settings.content, "assets"), join(data, "assets"));
  }
  const args = ["--data", data, "--port", "0", "--resources", settings.resources];
  if (storeUrl) args.push("--store", storeUrl);
  const child = spawn(settings.server, args, { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  child.stderr.on("data", (chunk) => { log += chunk; });
  const listening = await new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("the server did not start in 30 s:\n" + log)), 30_000);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const match = out.match(/listening: (https:\/\/127\.0\.0\.1:\d+\/api)/);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    child.on("exit", (code) => reject(new Error(`the server ended (${code}):\n${log}`)));
  });
  const adminPort = readFileSync(join(data, "admin.port"), "utf8").trim();
  return {
    api: listening,
    console: `http://127.0.0.1:${adminPort}/console/`,
    certificate: join(data, "tls", "server.crt"),
    token: readFileSync(join(data, "admin.token"), "utf8").trim(),
    log: () => log,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once("exit", resolve);
      child.kill("SIGTERM");
    }),
  };
}

// One player of pallix-bot with a state directory of its own; each call answers the JSON
// lines the bot printed (a refused call too).
export function botPlayer(server, scratch, name, platformId) {
  const state = join(scratch, "bot-" + name);
  mkdirSync(state, { recursive: true });
  return async (...command) => {
    const args = ["--server", server.api, "--ca-file", server.certificate, "--resources", settings.resources, "--state", state];
    if (platformId) args.push("--platform-id", platformId);
    let stdout;
    try {
      ({ stdout } = await run(settings.bot, [...args, ...command], { timeout: 60_000 }));
    } catch (e) {
      if (e.stdout === undefined) throw e;
      stdout = e.stdout;
    }
    return stdout.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  };
}

export async function startBrowser(scratch) {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium will not start as root with its sandbox; users never run it so.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    userDataDir: join(scratch, "chromium"),
    defaultViewport: { width: 1280, height: 800 },
  });
}

export function scratchDir() {
  const dir = mkdtempSync(join(tmpdir(), "pallix-console-"));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}
