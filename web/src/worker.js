// Runs the compiled core off the page's thread. The glue (createVortel) is prepended to this
// code when the worker's Blob is made; the page posts the wasm bytes once. The core is called
// through its typed functions (runCartesian, runSortCount): what it wrote, and what each file
// is, comes back as values.
/* global createVortel */
import { zipSync } from 'fflate';
import { isTable } from './input.js';

let compiled = null;

// A fresh instance per run: the core keeps state in globals, and instancing a compiled module
// again is cheap.
function freshInstance() {
    return createVortel({
        print: () => {},
        printErr: () => {},
        instantiateWasm(imports, done) {
            WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled));
            return {};
        },
    });
}

// The chosen files in the core's working folder, under the names the user sees, so that the
// core's messages name them as chosen.
function putInputs(mod, files) {
    mod.FS.mkdir('/in');
    for (const f of files) mod.FS.writeFile('/in/' + f.name, new Uint8Array(f.bytes));
    mod.FS.chdir('/in');
}

const refused = (r) => ({ type: 'refused', message: r.message, control: r.control || '' });

// The test's options as the core takes them.
const testOptions = (msg) => ({
    files: msg.files.map((f) => f.name),
    transform: msg.transform,
    code: msg.code,
    reversed: msg.reversed,
    parameter: msg.parameter,
    detailFiles: msg.detailFiles,
    flowRecord: msg.flowRecord,
    finishing: msg.finishing,
    sortShare: msg.sortShare,
    sortShares: msg.sortShares,
});
// Progress as it happens, marked with the step of a test split between workers.
const progress = (step) => (e) =>
    self.postMessage({ type: 'progress', event: { ...e, step: step || '' } });

async function cartesian(msg) {
    splitInstance = null;
    const mod = await freshInstance();
    putInputs(mod, msg.files);
    const r = mod.runCartesian(testOptions(msg), progress());
    return finished(mod, r);
}

// A test split between workers (the pairs past the value lists, computed in parallel): each
// worker reads its share of the treatment files and is given the others' values, then begins
// the test and computes the pairs the page hands it, one at a time; the first then finishes the
// test with every worker's pairs.
let splitInstance = null;
async function read(msg) {
    splitInstance = null;
    // The treatment files are read here from their Files, one after another, each parsed from
    // its bytes as soon as they are here while the next is read.
    const treatmentFiles = msg.files.filter((f) => !isTable(f.name));
    const bytesOf = (f) => (f.file ? f.file.arrayBuffer() : Promise.resolve(f.bytes));
    const reads = [];
    treatmentFiles.forEach((f, k) =>
        reads.push(k ? reads[k - 1].then(() => bytesOf(f)) : bytesOf(f)),
    );
    // A file refused leaves the later reads unawaited.
    for (const r of reads) r.catch(() => {});
    const mod = await freshInstance();
    // The tables, which the test reads itself, go into the core's folder.
    putInputs(
        mod,
        msg.files.filter((f) => isTable(f.name)),
    );
    // The test's options, with the names of all its files.
    const options = testOptions({ ...msg, files: msg.names });
    const values = [];
    for (const [k, f] of treatmentFiles.entries()) {
        const r = mod.readFileValues(options, f.name, new Uint8Array(await reads[k]));
        if (!r.ok) return refused(r);
        values.push(r.values);
    }
    splitInstance = mod;
    const transfer = values.map((v) => v.first.values.buffer);
    return { type: 'values', values, transfer };
}
function begin(msg) {
    const mod = splitInstance;
    if (!mod) return { type: 'refused', message: 'The split test was not begun here.' };
    mod.giveValues(msg.given);
    const r = mod.beginShare(testOptions(msg));
    if (!r.ok) {
        splitInstance = null;
        return refused(r);
    }
    // The treatments sorted here go to the other workers; this one keeps its own copy.
    const transfer = r.sorted.map((x) => x.values.buffer);
    return { type: 'begun', pairs: r.pairs, pairList: r.pairList, sorted: r.sorted, transfer };
}
function pair(msg) {
    const mod = splitInstance;
    if (!mod) return { type: 'refused', message: 'The split test was not begun here.' };
    if (msg.sorted && msg.sorted.length) {
        const given = mod.giveSorted(msg.sorted);
        if (!given.ok) {
            splitInstance = null;
            return refused(given);
        }
    }
    const r = mod.computeShare(msg.share, msg.shares, msg.part || 'both', progress('share'));
    if (!r.ok) {
        splitInstance = null;
        return refused(r);
    }
    return { type: 'share', pairs: r.pairs };
}
function drop() {
    splitInstance = null;
    return { type: 'dropped' };
}
function finish(msg) {
    const mod = splitInstance;
    splitInstance = null;
    if (!mod) return { type: 'refused', message: 'The split test was not begun here.' };
    return finished(mod, mod.finishSplit(msg.given, progress('finish')));
}

// What a test wrote, handed to the page.
function finished(mod, r) {
    if (!r.ok) return refused(r);
    self.postMessage({ type: 'progress', event: { event: 'packing' } });
    const files = {};
    const extra = {};
    for (const f of r.files) {
        const bytes = mod.FS.readFile(f.path);
        if (f.kind === 'detail' || f.kind === 'flow-record') extra[f.name] = [bytes, { level: 1 }];
        else files[f.kind] = { name: f.name, bytes };
    }
    // Detail files and the flow record leave the worker as one archive: a pair of B = 2000 writes
    // tens of MB of text, which compresses well.
    const stem = files.report.name.replace(/\.txt$/, '');
    const details = Object.keys(extra).length
        ? { name: stem + ' details.zip', bytes: zipSync(extra) }
        : null;
    const { ok, files: _f, ...summary } = r;
    return { type: 'cartesian', files, details, summary };
}

async function sortcount(msg) {
    const mod = await freshInstance();
    putInputs(mod, [msg.file]);
    const r = mod.runSortCount({
        file: msg.file.name,
        kind: msg.kind,
        serials: msg.serials,
        column: msg.column,
        decimals: msg.decimals,
    });
    if (!r.ok) return refused(r);
    const files = {};
    for (const f of r.files) files[f.kind] = { name: f.name, bytes: mod.FS.readFile(f.path) };
    return { type: 'sortcount', files, chart: r.chart, classCount: r.classCount };
}

self.onmessage = async (e) => {
    const msg = e.data;
    try {
        if (msg.type === 'wasm') {
            compiled = await WebAssembly.compile(msg.bytes);
            const mod = await freshInstance();
            self.postMessage({ type: 'ready', version: mod.version() });
            return;
        }
        const run = { cartesian, read, begin, pair, drop, finish, sortcount }[msg.type];
        const { transfer, ...result } = await run(msg);
        self.postMessage(result, transfer || []);
    } catch (x) {
        // A failure of the core itself (out of memory while growing, say), not a refusal.
        self.postMessage({
            type: 'refused',
            message: 'The computation failed: ' + (x && x.message ? x.message : String(x)),
        });
    }
};
