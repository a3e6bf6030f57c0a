// The operator console end to end, in a real browser against the real server and pallix-bot:
// each step is what an operator does and what the player's next call shows of it.

import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { botPlayer, scratchDir, settings, startBrowser, startPostgres, startServer } from "./harness.mjs";

const store = settings.store;
const password = "a long console password";

// A failed run's picture does not outlive the next run.
rmSync(join(settings.screenshots, `${store}-failed.png`), { force: true });

async function shot(page, name) {
  mkdirSync(settings.screenshots, { recursive: true });
  await page.screenshot({ path: join(settings.screenshots, `${store}-${name}.png`), fullPage: true });
}

async function fillForm(page, form, values) {
  for (const [name, value] of Object.entries(values)) {
    const field = `${form} [name=${name}]`;
    await page.$eval(field, (input) => { input.value = ""; });
    await page.type(field, String(value));
  }
}

async function submit(page, form) {
  await page.click(`${form} button[type=submit]`);
}

async function confirm(page) {
  await page.waitForSelector("#confirm[open]");
  await page.click("#confirm-ok");
  await page.waitForSelector("#confirm:not([open])");
}

async function noticeSays(page, text) {
  await page.waitForFunction((t) => document.querySelector("#notice").textContent.includes(t), {}, text);
}

async function errorSays(page, form, text) {
  await page.waitForFunction((f, t) => document.querySelector(`${f} [data-error]`).textContent.includes(t), {}, form, text);
}

async function goTo(page, name, ready) {
  await page.click(`nav a[data-page=${name}]`);
  await page.waitForSelector(ready, { visible: true });
}

async function signIn(page, server, name) {
  await page.goto(server.console);
  await page.waitForSelector("#sign-in-form", { visible: true });
  await fillForm(page, "#sign-in-form", { Name: name, Password: password });
  await submit(page, "#sign-in-form");
  await page.waitForSelector("#page-overview", { visible: true });
}

// A change made from inside the page, as its script makes it but with what the test chooses.
function post(page, path, body, { csrf = true } = {}) {
  return page.evaluate(async (p, b, withToken) => {
    const me = await (await fetch("/console/api/me")).json();
    const headers = { "Content-Type": "application/json" };
    if (withToken) headers["X-CSRF-Token"] = me.Csrf;
    const response = await fetch("/console/api" + p, { method: "POST", headers, body: JSON.stringify(b) });
    return { status: response.status, body: await response.json() };
  }, path, body, csrf);
}

function drawLogRows(page) {
  return page.$$eval("#draws-table tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
}

test(`the operator console on ${store}`, { timeout: 240_000 }, async (t) => {
  const scratch = scratchDir();
  const postgres = store === "postgresql" ? await startPostgres(scratch.dir) : null;
  const server = await startServer(scratch.dir, postgres?.url);
  const browser = await startBrowser(scratch.dir);
  const player = botPlayer(server, scratch.dir, "player");
  const page = await browser.newPage();
  // A loaded two-core CI machine runs this beside the other suites: waits get room.
  page.setDefaultTimeout(60_000);
  const policyViolations = [];
  page.on("console", (message) => {
    if (/Content Security Policy|Refused to/.test(message.text())) policyViolations.push(message.text());
  });
  // Each step stands on the ones before it: after a failure the rest are skipped, not failed.
  let failed = false;
  const step = (name, body) => t.test(name, { skip: failed && "an earlier step failed" }, async () => {
    try {
      await body();
    } catch (e) {
      failed = true;
      await shot(page, "failed").catch(() => {});
      throw e;
    }
  });
  try {
    await step("a wrong admin token is refused; the right one makes the first operator", async () => {
      await page.goto(server.console);
      await page.waitForSelector("#first-operator-form", { visible: true });
      await shot(page, "sign-in");
      await fillForm(page, "#first-operator-form", { Token: "0".repeat(64), Name: "ada", Password: password });
      await submit(page, "#first-operator-form");
      await errorSays(page, "#first-operator-form", "wrong admin token");
      await fillForm(page, "#first-operator-form", { Token: server.token });
      await submit(page, "#first-operator-form");
      await page.waitForSelector("#page-overview", { visible: true });
      assert.equal(await page.$eval("#who", (e) => e.textContent), "ada (admin)");
    });

    await step("operators of each role are added", async () => {
      await goTo(page, "operators", "#operator-form");
      for (const [name, role] of [["sam", "support"], ["rita", "read-only"], ["otto", "support"]]) {
        await fillForm(page, "#operator-form", { Name: name, Password: password });
        await page.select("#operator-form [name=Role]", role);
        await submit(page, "#operator-form");
        await noticeSays(page, `${name} was added`);
      }
      const names = await page.$$eval("#operators-table tbody tr td:first-child", (c) => c.map((e) => e.textContent));
      assert.deepEqual(names, ["ada", "otto", "rita", "sam"]);
      await shot(page, "operators");
    });

    await step("maintenance on turns the bot away with code 5 and the notice; off lets it in again", async () => {
      const notice = "データベース更新のため 18:00 まで停止します";
      await goTo(page, "switches", "#switches-form");
      await page.click("#switches-form [name=Maintenance][value=on]");
      await fillForm(page, "#switches-form", { Reason: "database upgrade" });
      await page.$eval("#switches-form [name=Message]", (field) => { field.value = "a bell \u0007 rings"; });
      await submit(page, "#switches-form");
      await confirm(page);
      await errorSays(page, "#switches-form", "control character");  // checked by the server
      await fillForm(page, "#switches-form", { Message: notice, Reason: "database upgrade" });
      await submit(page, "#switches-form");
      await confirm(page);
      await noticeSays(page, "Switches applied");
      await shot(page, "switches");
      const [refused] = await player("login");
      assert.equal(refused.error?.class, "MaintenanceException", JSON.stringify(refused));  // code 5
      assert.equal(refused.error?.serverNotice, notice, JSON.stringify(refused));
      const audit = await page.evaluate(async () => (await (await fetch("/console/api/audit?target=maintenance")).json()).Audit);
      assert.deepEqual([audit[0].Operator, audit[0].Detail, audit[0].Reason], ["ada", `on: ${notice}`, "database upgrade"]);
      await page.click("#switches-form [name=Maintenance][value=off]");
      await fillForm(page, "#switches-form", { Reason: "upgrade done" });
      await submit(page, "#switches-form");
      await confirm(page);
      // The first apply's notice still stands: the reason, emptied once the switches are read
      // back after the change, says that this one went through.
      await page.waitForFunction(() => document.querySelector("#switches-form").Reason.value === "");
      await noticeSays(page, "Switches applied");
      const [open] = await player("login");
      assert.equal(open.ok, true, JSON.stringify(open));
    });

    let playerId;
    let coins;
    await step("a player looked up after drawing shows the draws the bot was answered", async () => {
      const [login] = await player("login");
      playerId = login.userId;
      const draws = [];
      for (let i = 0; i < 2; i++) draws.push(...(await player("draw", "2")));
      coins = draws[draws.length - 1].coins;
      await goTo(page, "players", "#find-number-form");
      await fillForm(page, "#find-number-form", { PlayerId: playerId });
      await submit(page, "#find-number-form");
      await page.waitForSelector("#player", { visible: true });
      const rows = await drawLogRows(page);
      assert.equal(rows.length, 2);
      // Newest first: the log's cards and coins are what each answer said.
      draws.reverse().forEach((draw, i) => {
        assert.equal(rows[i][1], "Thame_02");
        assert.equal(rows[i][2], "ten");
        // The bot counts cards from 0 as the app does; the log shows the order numbers.
        assert.equal(rows[i][3], draw.cards.map((c) => c + 1).join(", "));
        assert.equal(rows[i][5], String(draw.coins));
        assert.match(rows[i][6], /^[0-9a-f]{32}$/);  // the call key
      });
      await shot(page, "player");
    });

    await step("a linked player is found by the platform id typed in full and shown masked", async () => {
      const linked = botPlayer(server, scratch.dir, "linked", "platform-player-778899");
      const [login] = await linked("login");
      await fillForm(page, "#find-platform-form", { PlatformId: "platform-player-778899" });
      await submit(page, "#find-platform-form");
      await page.waitForFunction((id) => document.querySelector("#player-title").textContent === `Player ${id}`, {}, login.userId);
      const shown = await page.$eval("#player", (e) => e.textContent);
      assert.ok(shown.includes("••••8899"));
      assert.ok(!shown.includes("platform-player-778899"));
      await fillForm(page, "#find-number-form", { PlayerId: playerId });
      await submit(page, "#find-number-form");
      await page.waitForFunction((id) => document.querySelector("#player-title").textContent === `Player ${id}`, {}, playerId);
    });

    await step("coins granted reach the bot's next login, once, and the audit log says who and why", async () => {
      await fillForm(page, "#grant-form", { Coins: 25, Reason: "lost to the draw fault of 2 January" });
      await submit(page, "#grant-form");
      await confirm(page);
      await noticeSays(page, "Done");
      const [login] = await player("login");
      assert.equal(login.coins, coins + 25);
      // The same form submitted twice with one request key changes the coins once.
      const key = "5f0c2a1e-0000-4000-8000-00000000000a";
      const first = await post(page, `/players/${playerId}/grant`, { Coins: 5, Reason: "double click", RequestKey: key });
      const second = await post(page, `/players/${playerId}/grant`, { Coins: 5, Reason: "double click", RequestKey: key });
      assert.equal(first.status, 200);
      assert.equal(second.body.Repeated, true);
      const [again] = await player("login");
      assert.equal(again.coins, coins + 30);
      await goTo(page, "audit", "#audit-table");
      await page.waitForSelector("#audit-table tbody tr:nth-child(2)");
      const lines = await page.$$eval("#audit-table tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
      const grant = lines.find((l) => l[4].startsWith("+25 coins"));
      assert.deepEqual([grant[1], grant[2], grant[3], grant[5]], ["ada", "grant", `player:${playerId}`, "lost to the draw fault of 2 January"]);
      assert.equal(lines.filter((l) => l[5] === "double click").length, 1);
      await shot(page, "audit");
    });

    await step("a rule changed holds from the next draw; one the server would not start with is refused", async () => {
      await goTo(page, "rules", "#rules-table tbody tr");
      await page.click("#rules-table tbody tr:nth-child(4) button");  // Thame_03
      await page.waitForSelector("#rules-form", { visible: true });
      await fillForm(page, "#rules-form", { SecretChance: 2, Reason: "try" });
      await submit(page, "#rules-form");
      await confirm(page);
      await errorSays(page, "#rules-form", "chances must lie in 0...1");
      await fillForm(page, "#rules-form", { SecretChance: "", BonusChance: 1, SecondBonusChance: 1, Reason: "bonus week" });
      await submit(page, "#rules-form");
      await confirm(page);
      await noticeSays(page, "hold from the next draw");
      if (settings.content) {
        // The catalogue lists the bundles with the sizes of their files.
        const sizes = await page.$$eval("#bundles-table tbody tr td:last-child", (c) => c.map((e) => e.textContent));
        assert.equal(sizes.length, 18);
        assert.ok(sizes.every((s) => /\d (KiB|MiB)$/.test(s)), sizes.join());
        // Each bundle by its readable name beside its storage name.
        const names = await page.$$eval("#bundles-table tbody tr", (rows) => rows.map((r) => [r.cells[1].textContent, r.cells[2].textContent]));
        const thames = Array.from({ length: 8 }, (_, i) => `Thame_0${i + 1}`);
        assert.deepEqual(names.map(([readable]) => readable).sort(), [...thames, ...thames.map((t) => `${t}_Banner`), "Header", "BannerNode"].sort());
        assert.deepEqual(names.find(([readable]) => readable === "Header"), ["Header", "BF50D5E661106D0ABE925AF3C2E6F7E7"]);
        assert.deepEqual(names.find(([readable]) => readable === "Thame_01"), ["Thame_01", "74C8C73B74005CB2BB1D2F78304F565D"]);
      }
      await shot(page, "rules");
      const [draw] = await player("draw", "3");
      assert.equal(draw.cards.length, 12, JSON.stringify(draw));
      const [other] = await player("draw", "2");
      assert.ok(other.cards.length <= 12);
    });

    await step("a locked account is answered code 9 at its next call, and plays again once unlocked", async () => {
      await goTo(page, "players", "#find-number-form");
      await fillForm(page, "#find-number-form", { PlayerId: playerId });
      await submit(page, "#find-number-form");
      await page.waitForSelector("#player", { visible: true });
      await fillForm(page, "#lock-form", { Reason: "cheating reported by support ticket 4411" });
      await submit(page, "#lock-form");
      await confirm(page);
      await page.waitForFunction(() => document.querySelector("#player-title").textContent.endsWith("locked"));
      await shot(page, "player-locked");
      const [locked] = await player("draw", "1");
      assert.equal(locked.error?.class, "AccountLockException", JSON.stringify(locked));  // code 9
      await fillForm(page, "#lock-form", { Reason: "appeal upheld" });
      await submit(page, "#lock-form");
      await confirm(page);
      await page.waitForFunction(() => !document.querySelector("#player-title").textContent.endsWith("locked"));
      const [open] = await player("draw", "1");
      assert.equal(open.ok, true, JSON.stringify(open));
    });

    await step("the server refuses a read-only operator's grant and a change without the CSRF token", async () => {
      const other = await browser.createBrowserContext();
      try {
        const reader = await other.newPage();
        reader.setDefaultTimeout(60_000);
        await signIn(reader, server, "rita");
        const refused = await post(reader, `/players/${playerId}/grant`, { Coins: 100, Reason: "no", RequestKey: "5f0c2a1e-0000-4000-8000-00000000000b" });
        assert.equal(refused.status, 403);
        assert.match(refused.body.Error, /read-only may not/);
      } finally {
        await other.close();
      }
      const noToken = await post(page, `/players/${playerId}/grant`, { Coins: 100, Reason: "no", RequestKey: "5f0c2a1e-0000-4000-8000-00000000000c" }, { csrf: false });
      assert.equal(noToken.status, 403);
      const [login] = await player("login");
      assert.equal(login.coins, coins + 30 - 3 * 10);  // three draws since, nothing granted
    });

    await step("an operator removed is signed out at the next step", async () => {
      const other = await browser.createBrowserContext();
      try {
        const support = await other.newPage();
        support.setDefaultTimeout(60_000);
        await signIn(support, server, "otto");
        await goTo(page, "operators", "#operators-table tbody tr");
        await page.evaluate(() => [...document.querySelectorAll("#operators-table button")].find((b) => b.textContent.includes("otto")).click());
        await confirm(page);
        await noticeSays(page, "otto was removed");
        await support.click("nav a[data-page=audit]");
        await support.waitForSelector("#page-sign-in", { visible: true });
        await support.waitForFunction(() => document.querySelector("#notice").textContent.includes("session has ended"));
        await shot(support, "signed-out");
      } finally {
        await other.close();
      }
    });

    await step("the overview counts the day and reads well at 1280 x 800 and in a narrow window", async () => {
      await goTo(page, "overview", "#tiles .tile");
      await page.waitForFunction(() => document.querySelector("#host-table tbody td.good"));
      // The bot's calls reach the chart with the host's next heartbeat (every 5 s).
      await page.waitForFunction(() => {
        const draws = [...document.querySelectorAll("#error-table tbody tr")].find((r) => r.cells[0].textContent === "Draw");
        return draws && Number(draws.cells[1].textContent) > 0;
      }, { timeout: 40_000 });
      const chart = await page.$$eval("#chart polyline", (lines) => lines.map((l) => l.getAttribute("points")));
      assert.ok(chart.some((points) => new Set(points.split(" ").map((p) => p.split(",")[1])).size > 1), "a flat chart");
      const tiles = await page.$$eval("#tiles .tile", (all) => Object.fromEntries(all.map((t) => [t.firstChild.textContent, t.lastChild.textContent])));
      assert.equal(tiles["Maintenance"], "off");
      assert.match(tiles["Store"], /^healthy/);
      await shot(page, "overview");
      await page.setViewport({ width: 420, height: 900 });
      await shot(page, "overview-narrow");
      await page.setViewport({ width: 1280, height: 800 });
      assert.deepEqual(policyViolations, []);
    });
    await step("a player is exported whole and then erased, the audit log keeping only that it happened", async () => {
      await goTo(page, "players", "#find-number-form");
      await fillForm(page, "#find-number-form", { PlayerId: playerId });
      await submit(page, "#find-number-form");
      await page.waitForSelector("#player", { visible: true });
      const exported = await page.evaluate(async (id) => {
        const response = await fetch(`/console/api/players/${id}/export`);
        return { type: response.headers.get("Content-Disposition"), body: await response.json() };
      }, playerId);
      assert.match(exported.type, /attachment; filename="pallix-player-\d+\.json"/);
      assert.equal(String(exported.body.Player.Id), playerId);
      assert.equal(exported.body.Draws.length, 5);
      assert.ok(exported.body.Audit.some((a) => a.Action === "grant"));
      await fillForm(page, "#erase-form", { Reason: "the player asked, ticket 4420" });
      await submit(page, "#erase-form");
      await confirm(page);
      await noticeSays(page, `Player ${playerId} was erased`);
      await fillForm(page, "#find-number-form", { PlayerId: playerId });
      await submit(page, "#find-number-form");
      await page.waitForFunction(() => document.querySelector("#find-error").textContent === "no such player");
      const audit = await post(page, "/find-player", { PlayerId: Number(playerId) });
      assert.equal(audit.status, 404);
      const lines = await page.evaluate(async (id) => (await (await fetch(`/console/api/audit?target=player:${id}`)).json()).Audit, playerId);
      assert.equal(lines[0].Action, "erase");
      assert.equal(lines[0].Operator, "ada");
      assert.ok(lines.slice(1).every((l) => l.Reason === "" && l.Detail === ""), JSON.stringify(lines));
    });

  } finally {
    await browser.close();
    await server.stop();
    await postgres?.stop();
    scratch.remove();
  }
});
