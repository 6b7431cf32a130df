// Opens the leaderboard page in headless Chromium: the top entries in order, names shown as text
// (never as markup), the search box, and a phone-sized layout without sideways scrolling.
import { spawn, execFileSync } from "node:child_process";
import { createInterface } from "node:readline";
import assert from "node:assert/strict";

const SKIP = 77;
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.log("playwright-core is not installed (npm install in tests/web)");
  process.exit(SKIP);
}
let browserPath;
try {
  browserPath = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
} catch {
  console.log("no chromium on PATH");
  process.exit(SKIP);
}

const server = spawn(process.argv[2], [], { stdio: ["pipe", "pipe", "inherit"] });
const url = await new Promise((resolve, reject) => {
  createInterface({ input: server.stdout }).once("line", resolve);
  server.once("exit", (code) => reject(new Error(`page server exited with ${code}`)));
});

const browser = await chromium.launch({ executablePath: browserPath, headless: true });
try {
  const page = await browser.newPage();
  let dialogs = 0;
  page.on("dialog", async (d) => {
    dialogs++;
    await d.dismiss();
  });
  await page.goto(url + "/");

  const rows = await page.$$eval("#top tbody tr", (trs) =>
    trs.map((tr) => Array.from(tr.querySelectorAll("td"), (td) => td.textContent)));
  assert.deepEqual(rows, [
    ["1", "Ada", "3"],
    ["2", "<img src=x onerror=f()>", "2"],
    ["3", 'Bob & "Co" </td>', "1"],
  ]);
  assert.equal(await page.locator("#top img").count(), 0, "a name never becomes an element");
  assert.equal(dialogs, 0, "no script from a name ran");

  await page.fill("#name", "bob & \"co\" </td>");
  await Promise.all([page.waitForNavigation(), page.click("button[type=submit]")]);
  assert.equal(await page.textContent("#found"), 'Bob & "Co" </td> is number 3 with 1 wins.');
  assert.equal(await page.inputValue("#name"), "bob & \"co\" </td>");

  await page.fill("#name", "Eve");
  await Promise.all([page.waitForNavigation(), page.click("button[type=submit]")]);
  assert.equal(await page.textContent("#found"), "No player called Eve has won yet.");

  for (const width of [360, 1280]) {
    await page.setViewportSize({ width, height: 800 });
    await page.goto(url + "/");
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= width, `no sideways scrolling at ${width} px (content is ${wide} px)`);
  }
  console.log("leaderboard page: ok");
} finally {
  await browser.close();
  server.stdin.end();
}
