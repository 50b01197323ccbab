// Measures a served web catalog (scripts/check-web-quality.sh): Lighthouse, axe-core and
// html-validate in Debian's chromium. Prints the figures; the exit status is 1 when a goal is
// missed.
//
// Usage: node measure.mjs BASE_URL SITE_FOLDER PROFILE_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import puppeteer from 'puppeteer-core';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import {HtmlValidate, StaticConfigLoader} from 'html-validate';

const [base, folder, profile] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const pages = ['index.html', 'page-3.html'];
const runs = 3; // performance is the median of these; the other categories their lowest
const goals = {accessibility: 100, 'best-practices': 100, seo: 100, performance: 95};
const windows = {phone: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
                 desktop: {width: 1280, height: 800}};
let missed = 0;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// --- Lighthouse
console.log('Lighthouse (goal: accessibility, best practices, SEO 100; performance at least 95)');
console.log('form     page           accessibility  best-practices  seo  performance (runs)');
for (const form of ['phone', 'desktop']) {
  for (const name of pages) {
    const scores = {accessibility: [], 'best-practices': [], seo: [], performance: []};
    const failing = new Set();
    for (let run = 0; run < runs; ++run) {
      const page = await browser.newPage();
      const result = await lighthouse(base + name, {output: 'json', logLevel: 'error'},
                                      form === 'desktop' ? desktopConfig : undefined, page);
      await page.close();
      for (const [id, category] of Object.entries(result.lhr.categories)) {
        if (!(id in scores)) continue;
        scores[id].push(Math.round(category.score * 100));
        for (const ref of category.auditRefs) {
          const audit = result.lhr.audits[ref.id];
          if (ref.weight > 0 && audit.score !== null && audit.score < 1 && id !== 'performance') {
            const items = ((audit.details && audit.details.items) || []).map(item => item.url || (item.node && item.node.snippet) || '');
            failing.add(`${id}: ${ref.id} (${audit.title}) ${items.slice(0, 3).join(' ')}`);
          }
        }
      }
    }
    const shown = {};
    for (const id of Object.keys(scores))
      shown[id] = id === 'performance' ? median(scores[id]) : Math.min(...scores[id]);
    for (const id of Object.keys(goals)) {
      if (shown[id] < goals[id]) ++missed;
    }
    console.log(`${form.padEnd(8)} ${name.padEnd(14)} ${String(shown.accessibility).padStart(13)}  ` +
                `${String(shown['best-practices']).padStart(14)}  ${String(shown.seo).padStart(3)}  ` +
                `${String(shown.performance).padStart(11)} (${scores.performance.join(', ')})`);
    for (const audit of failing) console.log('         failing: ' + audit);
  }
}

// --- axe-core
async function axe(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
  return result.violations.map(v => `${v.id} (${v.nodes.length}): ${v.help} ` +
                                    v.nodes.slice(0, 3).map(n => n.target.join(' ')).join(' | '));
}

console.log('\naxe-core violations (goal: none)');
for (const [form, viewport] of Object.entries(windows)) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const found = {};
  await page.goto(base + 'index.html', {waitUntil: 'networkidle0'});
  await page.evaluate(() => localStorage.clear());
  await page.reload({waitUntil: 'networkidle0'});
  found['page loaded'] = await axe(page);
  // A key of an item on a later page: the search covers the whole catalog.
  const key = await page.evaluate(async address => {
    const later = new DOMParser().parseFromString(await (await fetch(address)).text(), 'text/html');
    return later.querySelector('article[data-key]').dataset.key;
  }, base + pages[1]);
  await page.type('#search', key);
  await page.waitForSelector('#results article');
  found['search results shown'] = await axe(page);
  await page.click('#search', {count: 3});
  await page.keyboard.press('Backspace');
  await page.waitForSelector('#results', {hidden: true});
  const adds = await page.$$('#catalog .add');
  await adds[0].click();
  await adds[1].click();
  await page.click('#order-open');
  await page.waitForSelector('dialog.order[open] tbody tr');
  found['order panel open'] = await axe(page);
  await page.close();
  for (const [state, violations] of Object.entries(found)) {
    console.log(`${form.padEnd(8)} ${state.padEnd(22)} ${violations.length}`);
    for (const violation of violations) console.log('         ' + violation);
    missed += violations.length;
  }
}
await browser.close();

// --- html-validate
console.log('\nhtml-validate errors, recommended and document rules (goal: none)');
// Subresource integrity for the site's own files: a browser refuses a file with an integrity
// attribute that it cannot fetch with CORS, and pages opened from disk fetch nothing so. So the
// rule is asked of files from elsewhere (the site has none), and what the presets as they are say
// is counted apart.
const presets = ['html-validate:recommended', 'html-validate:document'];
const files = fs.readdirSync(folder).filter(file => file.endsWith('.html')).sort((a, b) => a.localeCompare(b, 'en', {numeric: true}));
async function validate(config) {
  const validator = new HtmlValidate(new StaticConfigLoader(config));
  const errors = [];
  for (const file of files) {
    const report = await validator.validateFile(path.join(folder, file));
    for (const result of report.results) {
      for (const message of result.messages) {
        if (message.severity === 2) errors.push(`${file}:${message.line}:${message.column} ${message.ruleId}: ${message.message}`);
      }
    }
  }
  return errors;
}
const errors = await validate({extends: presets, rules: {'require-sri': ['error', {target: 'crossorigin'}]}});
for (const error of errors.slice(0, 30)) console.log('         ' + error);
console.log(`${files.length} pages, ${errors.length} errors`);
const asTheyAre = await validate({extends: presets});
const byRule = {};
for (const error of asTheyAre) {
  const rule = error.split(' ')[1].replace(/:$/, '');
  byRule[rule] = (byRule[rule] || 0) + 1;
}
console.log(`with the presets as they are (integrity asked of the site's own files too): ${asTheyAre.length} errors ` +
            JSON.stringify(byRule));
missed += errors.length;
process.exit(missed > 0 ? 1 : 0);
