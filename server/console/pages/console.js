// The operator console: one page of sections over the server's JSON routes. Every change
// carries the session's CSRF token and a request key made when its form was shown; what the
// server refuses is shown as it said it.

const api = "/console/api";
let session = null;  // {Operator, Role, Csrf, ExpiresAt}
let overviewTimer = null;
let currentPlayer = null;
const requestKeys = new Map();

const $ = (selector) => document.querySelector(selector);

function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === "class") node.className = value;
    else if (key.startsWith("on")) node.addEventListener(key.slice(2), value);
    else node.setAttribute(key, value);
  }
  for (const child of children) node.append(child instanceof Node ? child : String(child ?? ""));
  return node;
}

function requestKey(form) {
  if (!requestKeys.has(form)) requestKeys.set(form, crypto.randomUUID());
  return requestKeys.get(form);
}

function freshKey(form) {
  requestKeys.delete(form);
}

class Refused extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

async function call(method, path, body) {
  const headers = {};
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (method !== "GET" && session) headers["X-CSRF-Token"] = session.Csrf;
  const response = await fetch(api + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
    credentials: "same-origin",
  });
  let answer = {};
  try {
    answer = await response.json();
  } catch {
    answer = {};
  }
  if (response.status === 401 && session) {
    signedOut("Your session has ended: sign in again.");
    throw new Refused(401, answer.Error || "signed out");
  }
  if (!response.ok) throw new Refused(response.status, answer.Error || `refused (${response.status})`);
  return answer;
}

function notice(text, kind = "info") {
  const box = $("#notice");
  box.textContent = text;
  box.className = "notice " + kind;
  box.hidden = !text;
}

// A refusal for being signed out has been shown already, on the sign-in page.
function reportFailure(error) {
  if (!(error instanceof Refused && error.status === 401)) notice(error.message, "error");
}

function showError(form, error) {
  const slot = form.querySelector("[data-error]");
  if (slot) slot.textContent = error ? error.message : "";
}

function confirmAction(text, okLabel = "Confirm") {
  const dialog = $("#confirm");
  $("#confirm-text").textContent = text;
  $("#confirm-ok").textContent = okLabel;
  dialog.returnValue = "";
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => resolve(dialog.returnValue === "ok"), { once: true });
  });
}

function fill(table, rows) {
  const body = table.querySelector("tbody");
  body.replaceChildren(...rows);
  if (rows.length === 0) {
    const columns = table.querySelectorAll("thead th").length || 1;
    body.append(el("tr", {}, el("td", { colspan: columns, class: "empty" }, "Nothing yet")));
  }
}

function row(...cells) {
  return el("tr", {}, ...cells.map((c) => (c instanceof Node && c.tagName === "TD" ? c : el("td", {}, c))));
}

function sizeText(bytes) {
  if (bytes < 0) return "missing";
  return bytes >= 1 << 20 ? `${(bytes / (1 << 20)).toFixed(1)} MiB` : `${(bytes / 1024).toFixed(1)} KiB`;
}

function when(text) {
  return text ? text.replace("T", " ") : "—";
}

// ---- pages ----

const pages = ["overview", "switches", "players", "audit", "rules", "operators"];
const loaders = {
  overview: loadOverview,
  switches: loadSwitches,
  players: () => {},
  audit: () => loadAudit(),
  rules: loadRules,
  operators: loadOperators,
};

function show(page) {
  if (!pages.includes(page)) page = "overview";
  for (const p of ["sign-in", ...pages]) $("#page-" + p).hidden = p !== page;
  for (const link of document.querySelectorAll("nav a")) {
    if (link.dataset.page === page) link.setAttribute("aria-current", "page");
    else link.removeAttribute("aria-current");
  }
  clearInterval(overviewTimer);
  overviewTimer = null;
  notice("");
  loaders[page]().catch(reportFailure);
  if (page === "overview") overviewTimer = setInterval(() => loadOverview().catch(() => {}), 5000);
  $("#main").focus({ preventScroll: true });
}

function route() {
  if (!session) return;
  show(location.hash.slice(1));
}

function signedIn(answer) {
  session = answer;
  $("#who").textContent = `${answer.Operator} (${answer.Role})`;
  $("#top").hidden = false;
  document.body.dataset.role = answer.Role;
  route();
}

function signedOut(message) {
  session = null;
  clearInterval(overviewTimer);
  $("#top").hidden = true;
  for (const p of pages) $("#page-" + p).hidden = true;
  $("#page-sign-in").hidden = false;
  notice(message || "", message ? "error" : "info");
  $("#page-sign-in form:not([hidden]) input").focus();
}

// ---- overview ----

const endpointColours = { Launch: "#2f6fde", Login: "#1c9a6c", Draw: "#c2410c", UpdateAssetBundle: "#7c3aed", DeleteAccount: "#be185d" };

// The server adds up every live host's calls; here they become one series by time each.
function seriesOf(calls) {
  const total = new Map();
  for (const [endpoint, series] of Object.entries(calls.Endpoints || {})) {
    const byTime = new Map();
    series.Calls.forEach((n, i) => {
      byTime.set(calls.End - (series.Calls.length - 1 - i) * calls.Step, { calls: n, errors: series.Errors[i] });
    });
    total.set(endpoint, byTime);
  }
  return { total, step: calls.Step || 10 };
}

function drawChart(total, step) {
  const width = 720, height = 200, pad = 36;
  const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("class", "chart");
  const times = [...new Set([...total.values()].flatMap((m) => [...m.keys()]))].sort((a, b) => a - b);
  let top = 1;
  for (const series of total.values()) for (const v of series.values()) top = Math.max(top, v.calls / step);
  const x = (i) => pad + (i * (width - pad - 8)) / Math.max(times.length - 1, 1);
  const y = (v) => height - 20 - (v * (height - 36)) / top;
  const line = (x1, y1, x2, y2, cls) => {
    const l = document.createElementNS(svg.namespaceURI, "line");
    Object.entries({ x1, y1, x2, y2, class: cls }).forEach(([k, v]) => l.setAttribute(k, v));
    svg.append(l);
  };
  const text = (tx, ty, content, anchor = "end") => {
    const t = document.createElementNS(svg.namespaceURI, "text");
    t.setAttribute("x", tx);
    t.setAttribute("y", ty);
    t.setAttribute("text-anchor", anchor);
    t.textContent = content;
    svg.append(t);
  };
  line(pad, y(0), width - 8, y(0), "axis");
  line(pad, y(top), width - 8, y(top), "grid");
  text(pad - 4, y(0) + 4, "0");
  text(pad - 4, y(top) + 4, top >= 10 ? top.toFixed(0) : top.toFixed(1));
  text(pad, height - 4, "10 min ago", "start");
  text(width - 8, height - 4, "now");
  const legend = [];
  for (const [endpoint, series] of total) {
    const points = times.map((t, i) => `${x(i).toFixed(1)},${y((series.get(t)?.calls || 0) / step).toFixed(1)}`);
    const path = document.createElementNS(svg.namespaceURI, "polyline");
    path.setAttribute("points", points.join(" "));
    path.setAttribute("fill", "none");
    path.setAttribute("stroke", endpointColours[endpoint] || "#555");
    path.setAttribute("stroke-width", "2");
    svg.append(path);
    // The legend's rate is the last minute's, steadier than one step.
    const recent = times.slice(-Math.round(60 / step)).reduce((sum, t) => sum + (series.get(t)?.calls || 0), 0);
    legend.push(el("span", { class: "key" }, el("span", { class: "swatch", "data-endpoint": endpoint }), `${endpoint} ${(recent / 60).toFixed(1)}/s`));
  }
  $("#chart").replaceChildren(svg);
  $("#chart").setAttribute("aria-label", "Calls per second: " + legend.map((l) => l.textContent).join(", "));
  $("#chart-legend").replaceChildren(...legend);
}

function tile(label, value, kind = "") {
  const shown = Array.isArray(value) ? value : [value];
  return el("div", { class: "tile " + kind }, el("span", { class: "label" }, label), el("span", { class: "value" }, ...shown));
}

async function loadOverview() {
  const o = await call("GET", "/overview");
  $("#overview-time").textContent = "as of " + when(o.Now) + " UTC";
  const s = o.Stats || {};
  $("#tiles").replaceChildren(
    tile("Draws today", s.DrawsToday ?? "—"),
    tile("Players active today", s.PlayersActiveToday ?? "—"),
    tile("Players", s.Players ?? "—"),
    tile("Store", o.Store.Healthy ? ["healthy", el("small", {}, `answered in ${o.Store.Millis.toFixed(1)} ms`)] : "not answering", o.Store.Healthy ? "good" : "bad"),
    tile("Maintenance", o.Switches.Maintenance ? "ON" : "off", o.Switches.Maintenance ? "bad" : "good"),
    tile("Supported version", o.Switches.Supported),
  );
  const { total, step } = seriesOf(o.Calls || {});
  drawChart(total, step);
  fill($("#error-table"), [...total].map(([endpoint, series]) => {
    let calls = 0, errors = 0;
    for (const v of series.values()) { calls += v.calls; errors += v.errors; }
    return row(endpoint, calls, errors, calls ? ((100 * errors) / calls).toFixed(1) + " %" : "—");
  }));
  fill($("#host-table"), o.Hosts.map((h) =>
    row(h.Host, el("td", { class: h.Up ? "good" : "bad" }, h.Up ? "up" : "silent"),
      "CallsLastMinute" in h ? (h.CallsLastMinute / 60).toFixed(1) : "—",
      "ErrorsLastMinute" in h ? String(h.ErrorsLastMinute) : "—",
      when(h.StartedAt), when(h.BeatAt))));
}

// ---- switches ----

async function loadSwitches() {
  const s = await call("GET", "/switches");
  const form = $("#switches-form");
  form.Maintenance.value = s.Maintenance ? "on" : "off";
  form.Message.value = s.MaintenanceMessage || "";
  form.Message.disabled = !s.Maintenance;
  form.Supported.value = s.Supported;
  form.Reason.value = "";
  showError(form, null);
}

// The notice goes only with maintenance on.
for (const radio of document.querySelectorAll("#switches-form [name=Maintenance]")) {
  radio.addEventListener("change", () => {
    $("#switches-form").Message.disabled = $("#switches-form").Maintenance.value !== "on";
  });
}

$("#switches-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const form = event.target;
  const on = form.Maintenance.value === "on";
  const message = on ? form.Message.value.trim() : "";
  const ok = await confirmAction(
    `Maintenance ${on ? "ON (players are turned away)" : "off (the game is open)"}` +
      (message ? `, with the notice "${message}"` : "") +
      `, oldest supported version ${form.Supported.value}. Apply on every host?`,
    "Apply");
  if (!ok) return;
  try {
    await call("POST", "/switches", { Maintenance: on, Message: message, Supported: form.Supported.value, Reason: form.Reason.value });
    await loadSwitches();
    notice("Switches applied.");
  } catch (e) {
    showError(form, e);
  }
});

// ---- players ----

async function findPlayer(body, form) {
  $("#find-error").textContent = "";
  try {
    const found = await call("POST", "/find-player", body);
    form.reset();
    await loadPlayer(found.PlayerId);
  } catch (e) {
    $("#find-error").textContent = e.message;
  }
}

$("#find-number-form").addEventListener("submit", (event) => {
  event.preventDefault();
  findPlayer({ PlayerId: Number(event.target.PlayerId.value) }, event.target);
});

$("#find-platform-form").addEventListener("submit", (event) => {
  event.preventDefault();
  findPlayer({ PlatformId: event.target.PlatformId.value }, event.target);
});

async function loadPlayer(id) {
  const record = await call("GET", `/players/${id}`);
  currentPlayer = record.Player;
  const p = record.Player;
  $("#player").hidden = false;
  $("#player-title").textContent = `Player ${p.Id}` + (p.Locked ? " — locked" : "");
  $("#player-tiles").replaceChildren(
    tile("Coins", `${p.Coins} of ${p.MaxCoin}`),
    tile("Next coin at (UTC)", p.NextCoinAt ? when(p.NextCoinAt) : "full"),
    tile("Free ten-card draws today", `${p.FreeTenUsedToday} of ${p.FreeTenPerDay}`),
    tile("Playing since (UTC)", when(p.CreatedAt)),
    tile("Linked account", p.Linked ? p.PlatformId : "not linked"),
    tile("Account", p.Locked ? ["locked", el("small", {}, p.LockReason)] : "open", p.Locked ? "bad" : "good"),
  );
  $("#lock-title").textContent = p.Locked ? "Unlock the account" : "Lock the account";
  $("#lock-button").textContent = p.Locked ? "Unlock…" : "Lock…";
  fill($("#cards-table"), record.Cards.map((c) => row(c.Thame, `${c.Owned} of ${c.Of}`, c.DrawCount)));
  fill($("#draws-table"), record.Draws.map((d) =>
    row(when(d.At), d.Thame, d.Kind, d.Cards.join(", "), d.CoinBefore, d.CoinAfter, el("td", { class: "mono" }, d.CallKey || "—"))));
  fill($("#sessions-table"), record.Sessions.map((s) => row(when(s.MadeAt), when(s.ExpiresAt), s.Live ? "live" : "expired")));
  fill($("#player-audit-table"), record.Audit.map((a) => row(when(a.At), a.Operator, a.Action, a.Detail, a.Reason)));
  for (const form of ["#grant-form", "#lock-form", "#erase-form"]) freshKey($(form));
}

async function playerChange(form, path, body, question, okLabel) {
  showError(form, null);
  if (!(await confirmAction(question, okLabel))) return;
  try {
    const answer = await call("POST", `/players/${currentPlayer.Id}/${path}`, { ...body, Reason: form.Reason.value, RequestKey: requestKey(form) });
    form.reset();
    freshKey(form);
    await loadPlayer(currentPlayer.Id);
    notice(answer.Repeated ? "That was done already; nothing was done twice." : "Done.");
  } catch (e) {
    showError(form, e);
  }
}

$("#grant-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const form = event.target;
  const coins = Number(form.Coins.value);
  playerChange(form, "grant", { Coins: coins },
    coins > 0 ? `Grant ${coins} coins to player ${currentPlayer.Id}?` : `Take ${-coins} coins back from player ${currentPlayer.Id}?`,
    coins > 0 ? "Grant" : "Take back");
});

$("#lock-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const lock = !currentPlayer.Locked;
  playerChange(event.target, lock ? "lock" : "unlock", {},
    lock ? `Lock player ${currentPlayer.Id}? Every call of theirs will be refused (code 9).` : `Unlock player ${currentPlayer.Id}?`,
    lock ? "Lock" : "Unlock");
});

$("#erase-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const form = event.target;
  showError(form, null);
  const id = currentPlayer.Id;
  if (!(await confirmAction(`Erase player ${id} for good? Their coins, cards, draws and sessions are deleted; the audit log keeps only that it happened.`, "Erase"))) return;
  try {
    await call("POST", `/players/${id}/erase`, { Confirm: id, Reason: form.Reason.value, RequestKey: requestKey(form) });
    notice(`Player ${id} was erased.`);
    $("#player").hidden = true;
    currentPlayer = null;
  } catch (e) {
    showError(form, e);
  }
});

$("#export-button").addEventListener("click", async () => {
  try {
    const response = await fetch(`${api}/players/${currentPlayer.Id}/export`, { credentials: "same-origin" });
    if (!response.ok) throw new Refused(response.status, (await response.json()).Error);
    const blob = await response.blob();
    const link = el("a", { href: URL.createObjectURL(blob), download: `pallix-player-${currentPlayer.Id}.json` });
    document.body.append(link);
    link.click();
    link.remove();
    notice("The export was downloaded.");
  } catch (e) {
    reportFailure(e);
  }
});

// ---- audit ----

async function loadAudit(target = "") {
  const answer = await call("GET", "/audit" + (target ? "?target=" + encodeURIComponent(target) : ""));
  fill($("#audit-table"), answer.Audit.map((a) => row(when(a.At), a.Operator, a.Action, a.Target, a.Detail, a.Reason)));
}

$("#audit-filter").addEventListener("submit", (event) => {
  event.preventDefault();
  loadAudit(event.target.target.value.trim()).catch(reportFailure);
});

// ---- rules ----

const ruleMembers = ["RareCount", "NormalWeight", "RareWeight", "SecretChance", "BonusChance", "SecondBonusChance"];
const ruleLabels = { RareCount: "Rare cards", NormalWeight: "Normal weight", RareWeight: "Rare weight", SecretChance: "Secret chance", BonusChance: "Bonus chance", SecondBonusChance: "Second bonus chance" };
let rulesData = null;
let editing = null;

async function loadRules() {
  rulesData = await call("GET", "/rules");
  const head = $("#rules-table thead");
  head.replaceChildren(el("tr", {}, el("th", { scope: "col" }, "Theme"), ...ruleMembers.map((m) => el("th", { scope: "col" }, ruleLabels[m])), el("th", { scope: "col" }, el("span", { class: "visually-hidden" }, "Actions"))));
  const rows = [row("The game's rules", ...ruleMembers.map((m) => rulesData.Base[m]), "")];
  for (const t of rulesData.Thames) {
    const cells = ruleMembers.map((m) => el("td", { class: m in t.Overrides ? "changed" : "" }, t.Effective[m]));
    const edit = session.Role === "admin" ? el("button", { type: "button", class: "quiet", "aria-label": `Edit the rules of ${t.Thame}`, onclick: () => editRules(t) }, "Edit") : "";
    rows.push(row(t.Thame, ...cells, el("td", {}, edit)));
  }
  fill($("#rules-table"), rows);
  fill($("#bundles-table"), rulesData.Bundles.map((b) =>
    row(b.Id, b.Readable || "—", el("td", { class: "mono" }, b.Name), ["banner", "theme", "header", "banner node"][b.Type] ?? b.Type, el("td", { class: "mono" }, b.Hash), b.CRC, sizeText(b.Size))));
  $("#rules-form").hidden = true;
}

function editRules(thame) {
  editing = thame;
  const form = $("#rules-form");
  $("#rules-form-title").textContent = `Draw rules of ${thame.Thame}`;
  $("#rules-fields").replaceChildren(...ruleMembers.map((m) =>
    el("label", {}, `${ruleLabels[m]} (game: ${rulesData.Base[m]})`,
      el("input", { name: m, inputmode: "decimal", value: m in thame.Overrides ? thame.Overrides[m] : "" }))));
  form.Reason.value = "";
  showError(form, null);
  form.hidden = false;
  form.querySelector("input").focus();
}

async function saveRules(overrides, question) {
  const form = $("#rules-form");
  showError(form, null);
  if (!(await confirmAction(question, "Save"))) return;
  try {
    await call("POST", `/rules/${editing.Thame}`, { Overrides: overrides, Reason: form.Reason.value });
    await loadRules();
    notice(`The rules of ${editing.Thame} hold from the next draw.`);
  } catch (e) {
    showError(form, e);
  }
}

$("#rules-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const overrides = {};
  for (const m of ruleMembers) {
    const text = event.target[m].value.trim();
    if (text === "") continue;
    const value = Number(text);
    overrides[m] = Number.isFinite(value) ? value : text;  // the server says what is wrong
  }
  saveRules(overrides, `Change the draw rules of ${editing.Thame} on every host?`);
});

$("#rules-reset").addEventListener("click", () => {
  if (!$("#rules-form").reportValidity()) return;
  saveRules({}, `Put ${editing.Thame} back on the game's rules?`);
});

$("#rules-cancel").addEventListener("click", () => { $("#rules-form").hidden = true; });

// ---- operators ----

async function loadOperators() {
  if (session.Role !== "admin") {
    fill($("#operators-table"), []);
    $("#operator-form").hidden = true;
    notice("Only an admin manages operators.");
    return;
  }
  $("#operator-form").hidden = false;
  const answer = await call("GET", "/operators");
  fill($("#operators-table"), answer.Operators.map((o) =>
    row(o.Name, o.Role, when(o.CreatedAt), el("td", {}, o.Name === session.Operator ? "you" :
      el("button", { type: "button", class: "quiet", onclick: () => removeOperator(o.Name) }, `Remove ${o.Name}…`)))));
}

async function removeOperator(name) {
  if (!(await confirmAction(`Remove the operator ${name}? Their sessions end at once.`, "Remove"))) return;
  try {
    await call("POST", `/operators/${encodeURIComponent(name)}/remove`, {});
    await loadOperators();
    notice(`${name} was removed.`);
  } catch (e) {
    reportFailure(e);
  }
}

$("#operator-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const form = event.target;
  showError(form, null);
  try {
    await call("POST", "/operators", { Name: form.Name.value, Role: form.Role.value, Password: form.Password.value });
    const name = form.Name.value;
    form.reset();
    await loadOperators();
    notice(`${name} was added.`);
  } catch (e) {
    showError(form, e);
  }
});

// ---- sign-in ----

$("#sign-in-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const form = event.target;
  showError(form, null);
  try {
    const answer = await call("POST", "/sign-in", { Name: form.Name.value, Password: form.Password.value });
    form.reset();
    notice("");
    signedIn(answer);
  } catch (e) {
    showError(form, e);
  }
});

$("#first-operator-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const form = event.target;
  showError(form, null);
  try {
    const answer = await call("POST", "/first-operator", { Token: form.Token.value, Name: form.Name.value, Password: form.Password.value });
    form.reset();
    form.hidden = true;
    $("#sign-in-form").hidden = false;
    signedIn(answer);
  } catch (e) {
    showError(form, e);
  }
});

$("#sign-out").addEventListener("click", async () => {
  try {
    await call("POST", "/sign-out", {});
  } finally {
    signedOut("You have signed out.");
  }
});

window.addEventListener("hashchange", route);

(async () => {
  const response = await fetch(api + "/me", { credentials: "same-origin" });
  const answer = await response.json();
  if (response.ok) {
    signedIn(answer);
  } else {
    // Until the first operator exists there is nobody to sign in as.
    $("#first-operator-form").hidden = !answer.FirstOperatorNeeded;
    $("#sign-in-form").hidden = answer.FirstOperatorNeeded;
    signedOut("");
  }
})();
