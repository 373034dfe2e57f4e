// The table of hostile inputs (tests/data/hostile/cases.tsv), driven through the page: each row
// for the page chooses its files, sets its options as the page's controls hold them, runs, and
// must show a refusal holding the row's message, in view, with nothing offered for download.
import fs from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';

export function hostileRows(repo) {
    const dir = path.join(repo, 'tests/data/hostile');
    const [head, ...lines] = fs
        .readFileSync(path.join(dir, 'cases.tsv'), 'utf8')
        .split(/\r?\n/)
        .filter(Boolean);
    const keys = head.split('\t');
    // Columns past these six say how other front ends build a row; the page reads only these.
    assert.deepEqual(keys.slice(0, 6), ['case', 'command', 'files', 'options', 'message', 'where']);
    return lines
        .map((l) => Object.fromEntries(l.split('\t').map((v, k) => [keys[k], v])))
        .filter((r) => r.where.split(',').some((w) => w === 'page' || w === 'all'))
        .map((r) => ({
            ...r,
            files: r.files
                .split(' ')
                .filter(Boolean)
                .map((f) => path.join(dir, f)),
            options: optionsOf(r.options || ''),
        }));
}

// Batch options as typed, as [option, value] pairs ("--transform log --reversed").
function optionsOf(text) {
    const words = text.match(/"[^"]*"|\S+/g) || [];
    const out = [];
    for (let k = 0; k < words.length; ++k) {
        const name = words[k];
        const value = k + 1 < words.length && !words[k + 1].startsWith('--') ? words[++k] : true;
        out.push([name, typeof value === 'string' ? value.replace(/^"(.*)"$/, '$1') : value]);
    }
    return out;
}

// Each batch option as the page's control that holds it. A value the control does not offer
// (a transformation the list lacks) is put in it, as a page altered by hand would send it: the
// core's check is the one that must refuse it.
const CONTROLS = {
    cartesian: {
        '--transform': '#transform',
        '--code': '#code',
        '--parameter': '#table-parameter',
        '--reversed': '#reversed',
        '--detail-differences': '#detail-files',
        '--flow-record': '#flow-record',
    },
    sortcount: {
        '--kind': '#kind',
        '--decimals': '#decimals',
        '--column': '[data-testid="sortcount-column"]',
        '--serials': '#serials',
    },
};
const DEFAULTS = {
    cartesian: [
        ['#transform', 'none'],
        ['#code', ''],
        ['#table-parameter', ''],
        ['#reversed', false],
        ['#detail-files', false],
        ['#flow-record', false],
    ],
    sortcount: [
        ['#kind', 'boot'],
        ['#decimals', '-1'],
        ['[data-testid="sortcount-column"]', ''],
        ['#serials', false],
    ],
};

async function setControl(page, selector, value) {
    if (typeof value === 'boolean') return page.setChecked(selector, value);
    const tag = await page.$eval(selector, (el) => el.tagName);
    if (tag !== 'SELECT') return page.fill(selector, value);
    await page.$eval(
        selector,
        (select, v) => {
            if (![...select.options].some((o) => o.value === v)) select.add(new Option(v, v));
        },
        value,
    );
    await page.selectOption(selector, value);
}

// The row driven, the controls then set back as a later test expects them.
export async function driveRow(page, row) {
    try {
        await refusedRow(page, row);
    } finally {
        for (const [selector, value] of DEFAULTS[row.command] || [])
            await setControl(page, selector, value);
    }
}

async function refusedRow(page, row) {
    const command = row.command;
    assert.ok(CONTROLS[command], `${row.case}: the page has no command "${command}"`);
    await page.evaluate(() => window.scrollTo(0, 0));
    for (const [selector, value] of DEFAULTS[command]) await setControl(page, selector, value);
    for (const [option, value] of row.options) {
        const selector = CONTROLS[command][option];
        assert.ok(selector, `${row.case}: the page has no control for ${option}`);
        await setControl(page, selector, value);
    }
    const ids =
        command === 'cartesian'
            ? { error: 'error', status: 'status', results: 'results', run: 'run' }
            : {
                  error: 'sortcount-error',
                  status: 'sortcount-status',
                  results: 'sortcount-results',
                  run: 'sortcount-run',
              };
    if (command === 'cartesian') {
        await page.click('#clear-files');
        await page.setInputFiles('[data-testid="treatment-files"]', row.files);
    } else {
        assert.equal(row.files.length, 1, `${row.case}: sort-and-count takes one file`);
        await page.setInputFiles('[data-testid="sortcount-file"]', row.files[0]);
    }
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.click(`[data-testid="${ids.run}"]`);
    await page.waitForFunction(
        (id) => document.querySelector(`[data-testid="${id}"]`).disabled === false,
        ids.run,
        { timeout: 60000 },
    );
    const error = `[data-testid="${ids.error}"]`;
    assert.equal(await page.isVisible(error), true, `${row.case}: a message is shown`);
    const text = await page.textContent(error);
    assert.ok(text.includes(row.message), `${row.case}: "${text}" holds "${row.message}"`);
    await inView(page, error, row.case);
    assert.notEqual(
        (await page.textContent(`[data-testid="${ids.status}"]`)).trim(),
        '',
        `${row.case}: the status line says where to look`,
    );
    assert.equal(
        await page.isVisible(`[data-testid="${ids.results}"]`),
        false,
        `${row.case}: nothing offered for download`,
    );
}

// The message is wholly in the window, and focus is on it or on the control it names.
export async function inView(page, selector, what) {
    const { box, height, width, focus } = await page.$eval(selector, (el) => {
        const r = el.getBoundingClientRect();
        const a = document.activeElement;
        return {
            box: [r.top, r.bottom, r.left, r.right],
            height: innerHeight,
            width: innerWidth,
            focus:
                a === el || (a.getAttribute('aria-describedby') || '').split(' ').includes(el.id),
        };
    });
    assert.ok(
        box[0] >= 0 && box[1] <= height && box[2] >= 0 && box[3] <= width,
        `${what}: the message is in view (${box.map(Math.round)} in ${width} x ${height})`,
    );
    assert.ok(focus, `${what}: focus is on the message or on the control it names`);
}
