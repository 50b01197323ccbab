'use strict';
// A web catalog page in jsdom with the catalog's scripts (src/web/assets) run in it as a browser
// runs them, for the tests beside this file. What jsdom leaves out and the browsers the catalog
// is for have is supplied here, under the tests' control: TextEncoder, the dialog's methods,
// CSS.escape, the clipboard (document.execCommand and, when asked for, navigator.clipboard), the
// timers (a clock the test moves), printing. The search index is not fetched: the test answers
// the script element the page adds for it (answerIndex).
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const {JSDOM, VirtualConsole} = require('jsdom');

const assets = path.join(__dirname, '..', '..', '..', 'src', 'web', 'assets');

// The markup of an item as the pages write it (src/web/ItemArticle.cpp): [key, name].
function article([key, name], orders) {
  const called = name + ' (' + key + ')';
  return '<article class="item" id="p-' + key + '"' + (orders ? ' data-key="' + key + '"' : '') + '>' +
    '<div class="L1"><bdi>' + name + '</bdi></div><div class="act">' +
    (orders ? '<button type="button" class="add">הוסף להזמנה<span class="vh"> - ' + called + '</span></button>' : '') +
    '<a class="share" href="#p-' + key + '">קישור<span class="vh"> לפריט ' + called + '</span></a></div></article>';
}

// Opens a page at `url` holding `items`; with `order` (the order button's data: phone, email,
// title, group, decimal) the site takes orders. `stored`: localStorage before the scripts run;
// `clipboard`: navigator.clipboard's writeText answers 'yes' or 'no' (none: no such interface);
// `secure`: window.isSecureContext; `copies`: what execCommand('copy') answers (true, false,
// 'throws'); `siteAddress`: the og:url meta; `searchText`: what the search box holds as the page
// opens. `bare`: the page lacks the search's elements.
function openPage(options = {}) {
  const {items = [['K1', 'כיסא']], order = null, url = 'https://shop.example/c/index.html', stored = {},
         clipboard = null, secure = true, copies = true, siteAddress = null, searchText = '', bare = false} = options;
  const data = order ? Object.entries(order).map(([name, value]) => ' data-' + name + '="' + value + '"').join('') : '';
  const html = '<!DOCTYPE html><html lang="he" dir="rtl"><head>' +
    (siteAddress ? '<meta property="og:url" content="' + siteAddress + '">' : '') + '</head><body>' +
    '<main id="main" data-index="search-index.js?v=1"><div class="bar">' +
    (bare ? '' : '<input type="search" id="search" value="' + searchText + '">') +
    (order ? '<button type="button" id="order-open"' + data + '>הזמנה (<span class="count">0</span>)</button>' : '') +
    '</div><nav class="sections"></nav><p id="found" hidden></p><div id="results" hidden></div>' +
    '<div id="catalog">' + items.map(item => article(item, !!order)).join('') + '</div></main></body></html>';
  const navigations = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on('jsdomError', error => {
    if (/navigation/.test(error.message)) navigations.push(error.message);
    else throw error;
  });
  const dom = new JSDOM(html, {url, runScripts: 'outside-only', pretendToBeVisual: true, virtualConsole});
  const window = dom.window;
  const page = {window, document: window.document, navigations, copied: [], written: [], printed: 0};
  supply(window, page, {clipboard, secure, copies});
  for (const [key, value] of Object.entries(stored)) window.localStorage.setItem(key, value);
  // Stryker's instrumented scripts keep what the tests cover in __stryker__ on their global
  // object and learn the mutant to turn on from the environment, which a page has not: the
  // page's global shares the test runner's namespace, told the mutant.
  const stryker = globalThis.__stryker__ = globalThis.__stryker__ || {};
  stryker.activeMutant = process.env.__STRYKER_ACTIVE_MUTANT__;
  window.__stryker__ = stryker;
  for (const script of order ? ['site.js', 'order.js'] : ['site.js']) {
    const file = path.join(assets, script);
    vm.runInContext(fs.readFileSync(file, 'utf8'), dom.getInternalVMContext(), {filename: file});
  }
  return Object.assign(page, helpers(page));
}

function supply(window, page, {clipboard, secure, copies}) {
  window.TextEncoder = TextEncoder;
  const dialog = window.HTMLDialogElement.prototype;
  dialog.show = function () { this.open = true; this.modal = false; };
  dialog.showModal = function () { this.open = true; this.modal = true; };
  dialog.close = function () {
    if (!this.open) return;
    this.open = false;
    this.dispatchEvent(new window.Event('close'));
  };
  window.CSS = {escape: text => text.replace(/["\\]/g, '\\$&')};
  Object.defineProperty(window, 'isSecureContext', {value: secure});
  window.document.execCommand = function (command) {
    // What a browser copies: the selection, here of the text area the script made for it.
    const area = window.document.querySelector('textarea');
    page.copied.push({command, text: area.value, parent: area.parentElement, readOnly: area.readOnly,
                      className: area.className, selected: area.selectionEnd - area.selectionStart});
    if (copies === 'throws') throw new Error('refused');
    return copies;
  };
  if (clipboard) {
    Object.defineProperty(window.navigator, 'clipboard', {value: {writeText(text) {
      page.written.push(text);
      return clipboard === 'yes' ? Promise.resolve() : Promise.reject(new Error('denied'));
    }}});
  }
  page.now = 0;
  page.timers = [];
  window.setTimeout = (run, delay) => page.timers.push({run, at: page.now + delay});
  window.clearTimeout = id => { if (page.timers[id - 1]) page.timers[id - 1].run = null; };
  window.print = () => { page.printed += 1; };
}

function helpers(page) {
  const {window, document} = page;
  const indexScripts = () => Array.from(document.querySelectorAll('head script[src="search-index.js?v=1"]'));
  return {
    $: selector => document.querySelector(selector),
    $$: selector => Array.from(document.querySelectorAll(selector)),
    text: selector => document.querySelector(selector).textContent,
    // How many times the page asked for the search index.
    indexLoads: () => indexScripts().length,
    // Answers the last request for the index: its entries as objects ({key, name, ...}), or
    // null for an index that cannot be loaded; `shape` replaces the whole index.
    answerIndex(entries, shape) {
      const script = indexScripts().pop();
      if (entries === null) return script.dispatchEvent(new window.Event('error'));
      const fields = entries.length > 0 ? Object.keys(entries[0]) : ['key'];
      window.zorbinIndex = shape || {fields, entries: entries.map(entry => fields.map(field => entry[field]))};
      script.dispatchEvent(new window.Event('load'));
    },
    type(text) {
      const box = document.getElementById('search');
      box.value = text;
      box.dispatchEvent(new window.Event('input'));
    },
    // A click as a user's: the element takes the focus, then the click.
    click(element) {
      const target = typeof element === 'string' ? document.querySelector(element) : element;
      target.focus();
      target.click();
    },
    // An event of `type` on `target` (the window unless given) with `fields` set on it.
    fire(type, fields = {}, target = window) {
      target.dispatchEvent(Object.assign(new window.Event(type), fields));
    },
    // Moves the page's clock on, running what fell due.
    tick(milliseconds) {
      page.now += milliseconds;
      for (const timer of page.timers) {
        if (timer.run && timer.at <= page.now) { const run = timer.run; timer.run = null; run(); }
      }
    },
    // Lets promises settle (the clipboard answers through one).
    settle: () => new Promise(resolve => setImmediate(resolve)),
  };
}

// A value made in the page as a plain one of the tests (objects of two realms never compare equal).
const plain = value => JSON.parse(JSON.stringify(value));

module.exports = {openPage, plain};
