// The web build in a real browser: serves BUILD_DIR on 127.0.0.1 and drives Debian's headless
// Chromium (software GL) through playwright-core. Checks that the page loads without a console
// error and draws its first frame; that a minute of autoplay leaves a picture partly painted, the
// blade and the balls on the canvas (the desktop's autoplay screenshot test's criteria); that a
// reload starts on the level the run reached; that the marble and compare scenes draw; that
// hiding the tab copies the store to IndexedDB at once; and that those copies run one at a time
// and report a failure.
//
//   node tests/web/browser-test.mjs BUILD_DIR
//
// Prints a line per check and exits 0 when all pass, else 1. Chromium is found on PATH
// (chromium, chromium-browser) or named by the CHROMIUM environment variable. A run of the page
// with `frames=N` ends with the headless summary line, "web: " in front, on the console.

import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {chromium} from 'playwright-core';
import {PNG} from 'pngjs';

import {Shot} from './shot.mjs';
import {serve} from './static-server.mjs';

const minute = 3600;
const viewport = {
    width : 450,
    height : 800
};

function findChromium() {
    if (process.env.CHROMIUM)
        return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('which', [ name ], {encoding : 'utf8'}).trim();
        } catch {
            // not this name
        }
    }
    throw new Error('no Chromium on PATH; name it with CHROMIUM=/path/to/chromium');
}

// One page of the game: its console lines and errors, from loading until the run's end.
class GamePage {
    constructor(page) {
        this.page = page;
        this.lines = [];
        this.errors = [];
        // WebGL reports a refused call as a warning ("WebGL: INVALID_VALUE: ..."): an error here.
        page.on('console', (message) => {
            if (message.type() === 'error' || /WebGL/.test(message.text()))
                this.errors.push(message.text());
            else
                this.lines.push(message.text());
        });
        page.on('pageerror', (error) => this.errors.push(String(error)));
    }

    async open(url) {
        this.lines.length = 0;
        this.errors.length = 0;
        await this.page.goto(url);
    }

    async reload() {
        this.lines.length = 0;
        this.errors.length = 0;
        await this.page.reload();
    }

    // Waits for the summary line of a run with `frames=N`; returns it.
    async finished(timeoutMs) {
        const start = Date.now();
        while (Date.now() - start < timeoutMs) {
            const summary = this.lines.find((line) => line.startsWith('web: '));
            if (summary)
                return summary;
            if (this.errors.length > 0)
                throw new Error(`console error: ${this.errors[0]}`);
            await this.page.waitForTimeout(250);
        }
        throw new Error(`no "web: " summary line within ${timeoutMs / 1000} s`);
    }

    // Waits for the first progress line of an autoplay run; returns the level it shows.
    async firstShownLevel(timeoutMs) {
        const start = Date.now();
        while (Date.now() - start < timeoutMs) {
            const level = shownLevel(this.lines, 'first');
            if (level !== null)
                return level;
            if (this.errors.length > 0)
                throw new Error(`console error: ${this.errors[0]}`);
            await this.page.waitForTimeout(250);
        }
        throw new Error(`no autoplay progress line within ${timeoutMs / 1000} s`);
    }

    async canvasShot() {
        return new Shot(PNG.sync.read(await this.page.locator('canvas').first().screenshot()));
    }

    // The store's copier (Module.storeSync) as the page sees it.
    async storeSync() {
        return this.page.evaluate(() => {
            const sync = window.Module && window.Module.storeSync;
            return sync && {
                copies : sync.copies,
                failures : sync.failures,
                busy : sync.busy,
                due : sync.due,
                lastError : sync.lastError
            };
        });
    }

    // Waits until no copy to IndexedDB runs or waits.
    async storeSettled(timeoutMs) {
        const start = Date.now();
        while (Date.now() - start < timeoutMs) {
            const sync = await this.storeSync();
            if (sync && !sync.busy && !sync.due)
                return sync;
            await this.page.waitForTimeout(100);
        }
        throw new Error('the store\'s copy to IndexedDB did not end');
    }
}

// The level an autoplay run shows in its progress lines ("..., level N"): the first or the last.
function shownLevel(lines, which) {
    const levels = lines.map((line) => /^autoplay: .*, level (\d+)$/.exec(line))
                       .filter((match) => match)
                       .map((match) => Number(match[1]));
    if (levels.length === 0)
        return null;
    return which === 'first' ? levels[0] : levels[levels.length - 1];
}

const results = [];

async function check(name, body) {
    try {
        const detail = await body();
        results.push(true);
        console.log(`ok    ${name}${detail ? ` (${detail})` : ''}`);
    } catch (error) {
        results.push(false);
        console.log(`FAIL  ${name}: ${error.message}`);
    }
}

function expect(condition, message) {
    if (!condition)
        throw new Error(message);
}

// Loads a minute of autoplay and waits for its first frame on the canvas.
async function firstFrame(page, url) {
    await page.open(url(`?autoplay&fixed-step&frames=${minute}`));
    const start = Date.now();
    while (Date.now() - start < 60000) {
        expect(page.errors.length === 0, `console error: ${page.errors[0]}`);
        if (!(await page.canvasShot()).blank())
            return `drawn after ${((Date.now() - start) / 1000).toFixed(1)} s`;
        await page.page.waitForTimeout(250);
    }
    throw new Error('the canvas stayed one colour for a minute');
}

// The end of that minute, with the desktop test's criteria. Remembers the level won in `run`.
async function aMinuteOfAutoplay(page, run) {
    const summary = await page.finished(600000);
    expect(page.errors.length === 0, `console error: ${page.errors[0]}`);
    const shot = await page.canvasShot();
    const area = shot.area();
    // The picture stands on its board below the HUD's top row, with the progress bar and the
    // balls' landing spot under it; the blade and the conveyor follow below the board.
    const missing =
        [
            [ shot.count(0.1, 0.45, Shot.vivid) > area / 400, 'no part of the picture is painted' ],
            [
                shot.count(0.1, 0.45, Shot.silhouetteGrey) > area / 50,
                'no part of the picture is still the grey silhouette'
            ],
            [ shot.count(0.52, 0.62, Shot.darkGrey) > area / 2000, 'no blade grips' ],
            [ shot.count(0.52, 0.8, Shot.vivid, true) > area / 100, 'no balls on the conveyor' ],
        ].filter(([ seen ]) => !seen)
            .map(([, what ]) => what);
    if (missing.length > 0) {
        const saved = join(tmpdir(), 'game-browser-test-minute.png');
        writeFileSync(saved, PNG.sync.write(shot.png));
        throw new Error(`${missing.join('; ')} (the screenshot: ${saved})`);
    }
    const won = page.lines.map((line) => /^autoplay: level (\d+) won /.exec(line)).find((m) => m);
    run.wonLevel = won ? Number(won[1]) : null;
    run.reached = shownLevel(page.lines, 'last');
    return summary;
}

// Once the store's copies have ended, the same page again: its first progress line.
async function reloadKeepsTheLevel(page, run) {
    expect(run.wonLevel !== null, 'the minute of autoplay won no level');
    expect(run.reached === run.wonLevel + 1,
           `the run showed level ${run.reached} after winning ${run.wonLevel}`);
    const sync = await page.storeSettled(10000);
    expect(sync.copies > 0 && sync.failures === 0,
           `copies to IndexedDB: ${sync.copies} done, ${sync.failures} failed ${sync.lastError}`);
    await page.reload();
    const shown = await page.firstShownLevel(120000);
    expect(page.errors.length === 0, `console error: ${page.errors[0]}`);
    expect(shown === run.reached, `after the reload the game shows level ${shown}`);
    return `level ${shown}`;
}

async function sceneDraws(page, url, scene) {
    await page.open(url(`?scene=${scene}&fixed-step&frames=120`));
    await page.finished(120000);
    expect(page.errors.length === 0, `console error: ${page.errors[0]}`);
    expect(!(await page.canvasShot()).blank(), 'the canvas is one colour');
}

// In the page: copies that take 50 ms each, the second failing; five asked at once, then one.
async function copyOutcome() {
    const sync = window.Module.storeSync;
    const copy = sync.copy;
    const outcome = {started : 0, most : 0, copies : -sync.copies, failures : -sync.failures};
    let running = 0;
    sync.copy = (done) => {
        const failing = ++outcome.started === 2;
        outcome.most = Math.max(outcome.most, ++running);
        setTimeout(() => {
            --running;
            done(failing ? new Error('the test fails this copy') : null);
        }, 50);
    };
    const settle = () => new Promise((resolve) => setTimeout(resolve, 300));
    for (let i = 0; i < 5; ++i)
        sync.request(true);
    await settle();
    sync.request(true);
    await settle();
    sync.copy = copy;
    outcome.copies += sync.copies;
    outcome.failures += sync.failures;
    outcome.lastError = sync.lastError;
    return outcome;
}

async function copiesOneAtATime(page, url) {
    await page.open(url('?fixed-step&frames=30'));
    await page.finished(120000);
    await page.storeSettled(10000);
    const outcome = await page.page.evaluate(copyOutcome);
    // The first of the five runs; the four others make one more; then the one alone.
    expect(outcome.most === 1, `${outcome.most} copies ran at once`);
    expect(outcome.started === 3, `${outcome.started} copies for three asked apart`);
    expect(outcome.copies === 2 && outcome.failures === 1,
           `${outcome.copies} copies done, ${outcome.failures} failed`);
    expect(outcome.lastError.includes('the test fails this copy'), 'the failure\'s reason is lost');
    expect(page.errors.some((line) => line.includes('the test fails this copy')),
           'the failure is not on the console');
}

// In the page, once no copy runs: hides the tab; whether a copy has started at once.
async function hideTheTab() {
    const sync = window.Module.storeSync;
    while (sync.busy)
        await new Promise((resolve) => setTimeout(resolve, 5));
    Object.defineProperty(document, 'visibilityState', {value : 'hidden', configurable : true});
    document.dispatchEvent(new Event('visibilitychange', {bubbles : true}));
    return sync.busy;
}

async function hidingCopiesAtOnce(page, url) {
    await page.open(url('?autoplay&fixed-step&frames=600'));
    await page.firstShownLevel(120000);
    expect(await page.page.evaluate(hideTheTab), 'no copy started when the tab was hidden');
    const sync = await page.storeSettled(10000);
    expect(sync.failures === 0, `a copy failed: ${sync.lastError}`);
}

async function launch(port) {
    const args = [
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'
    ];
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    const profile = mkdtempSync(join(tmpdir(), 'game-browser-test-'));
    const context = await chromium.launchPersistentContext(
        profile, {executablePath : findChromium(), headless : true, args, viewport});
    // Nothing but the build's own server is reached.
    await context.route('**/*', (route) => {
        const url = new URL(route.request().url());
        if (url.hostname === '127.0.0.1' && url.port === String(port))
            return route.continue();
        return route.abort();
    });
    const close = async () => {
        await context.close();
        rmSync(profile, {recursive : true, force : true});
    };
    return {page : context.pages()[0] || await context.newPage(), close};
}

async function main() {
    const buildDir = process.argv[2];
    if (!buildDir) {
        console.error('usage: node tests/web/browser-test.mjs BUILD_DIR');
        process.exit(2);
    }
    const server = await serve(buildDir);
    const browser = await launch(server.port);
    const page = new GamePage(browser.page);
    const url = (query) => `http://127.0.0.1:${server.port}/game.html${query}`;
    const run = {wonLevel : null, reached : null};
    try {
        await check('the page loads without a console error and draws its first frame',
                    () => firstFrame(page, url));
        await check('a minute of autoplay shows a partly painted picture, the blade and the balls',
                    () => aMinuteOfAutoplay(page, run));
        await check('a reload starts on the level the run reached',
                    () => reloadKeepsTheLevel(page, run));
        for (const scene of ['marble', 'compare'])
            await check(`the ${scene} scene draws`, () => sceneDraws(page, url, scene));
        await check('hiding the tab copies the store to IndexedDB at once',
                    () => hidingCopiesAtOnce(page, url));
        await check('copies to IndexedDB run one at a time and a failed one is reported',
                    () => copiesOneAtATime(page, url));
    } finally {
        await browser.close();
        server.close();
    }
    const failed = results.filter((ok) => !ok).length;
    console.log(failed === 0 ? `all ${results.length} checks passed`
                             : `${failed} of ${results.length} checks failed`);
    process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
    console.log(`FAIL  ${error.stack || error}`);
    process.exit(1);
});
