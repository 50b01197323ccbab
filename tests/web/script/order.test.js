'use strict';
// order.js in a page: adding items and stepping their quantities, the list in the browser's
// storage, the search index loaded when the list needs names and prices, the order panel, the
// message sent by WhatsApp and e-mail, copied or printed.
const test = require('node:test');
const assert = require('node:assert/strict');
const {openPage, plain} = require('./page.js');

const order = {phone: '972501234567', email: 'orders+shop@example.com', title: 'בית & גן', group: ',', decimal: '.'};
const items = [['K1', 'כיסא'], ['K2', 'Lamp'], ['K3', 'שולחן']];
// The search index's entries: prices in hundredths.
const index = [
  {key: 'K1', name: 'כיסא', price: 123456, currency: 'ש"ח', page: 1},
  {key: 'K2', name: 'Lamp', price: 1050, currency: '$', page: 1},
  {key: 'K3', name: 'שולחן', price: 0, currency: '', page: 2},
  {key: 'K4', name: 'ארון', price: 5, currency: 'ש"ח', page: 2},
];
const storeKey = 'zorbin-order:/c/';
const stored = lines => ({[storeKey]: JSON.stringify({version: 1, lines})});
const rlm = '\u200f';

function open(options = {}) {
  return openPage({items, order, ...options});
}

// The list as the page shows it: the count, and per item on the page its quantity (0: "add").
function shown(page) {
  return [page.text('.count'), page.$$('#catalog article').map(item => {
    const box = item.querySelector('.qty .amount');
    assert.equal(item.querySelector('.add').hidden, !!box);
    return box ? Number(box.value) : 0;
  })];
}

const kept = page => page.window.localStorage.getItem(storeKey);
const stepper = (page, key, button) => page.click(`article[data-key="${key}"] .qty .${button}`);

function typeInto(page, box, text) {
  box.value = text;
  page.fire('change', {}, box);
}

test('"add" puts an item on the list and a stepper in its place, which counts to 999 and back out', () => {
  const page = open();
  assert.deepEqual(shown(page), ['0', [0, 0, 0]]);
  page.click('article[data-key="K2"] .add');
  assert.deepEqual(shown(page), ['1', [0, 1, 0]]);
  const box = page.$('article[data-key="K2"] .amount');
  assert.equal(page.document.activeElement, box);
  assert.equal(box.previousElementSibling.className, 'less');
  stepper(page, 'K2', 'more');
  page.click('article[data-key="K1"] .add');
  assert.deepEqual(shown(page), ['2', [1, 2, 0]]);
  assert.equal(kept(page), '{"version":1,"lines":[["K2",2],["K1",1]]}');
  for (const [typed, quantity] of [['5', 5], ['1000', 999], ['', 999], ['2.5', 999], ['-1', 999], ['x', 999]]) {
    typeInto(page, box, typed);
    assert.equal(box.value, String(quantity), typed);
  }
  stepper(page, 'K2', 'more');
  assert.deepEqual(shown(page), ['2', [1, 999, 0]]);
  for (let step = 0; step < 998; ++step) stepper(page, 'K2', 'less');
  assert.deepEqual(shown(page), ['2', [1, 1, 0]]);
  assert.equal(page.document.activeElement, page.$('article[data-key="K2"] .less'));
  stepper(page, 'K2', 'less');
  assert.deepEqual(shown(page), ['1', [1, 0, 0]]);
  assert.equal(page.document.activeElement, page.$('article[data-key="K2"] .add'));
  page.click('article[data-key="K2"] .add');
  stepper(page, 'K1', 'more');
  typeInto(page, page.$('article[data-key="K1"] .amount'), '0');
  assert.deepEqual(shown(page), ['1', [0, 1, 0]]);
  stepper(page, 'K2', 'remove');
  assert.deepEqual(shown(page), ['0', [0, 0, 0]]);
  assert.equal(page.document.activeElement, page.$('article[data-key="K2"] .add'));
  assert.equal(kept(page), null);
});

// The list kept in the browser: what is read back of each stored value.
test('a stored list is read back; what is no list is dropped, lines that are not whole are left out', () => {
  const cases = [
    ['[["K1",2]] in its version', stored([['K1', 2], ['K3', 1]]), [2, 0, 1], 'kept'],
    ['no list', {}, [0, 0, 0], null],
    ['not JSON', {[storeKey]: '{"version": 1, "lines": [['}, [0, 0, 0], null],
    ['another version', {[storeKey]: '{"version":2,"lines":[["K1",2]]}'}, [0, 0, 0], null],
    ['no lines', {[storeKey]: '{"version":1}'}, [0, 0, 0], null],
    ['null', {[storeKey]: 'null'}, [0, 0, 0], null],
    ['lines that are not whole', stored([['K1', 0], ['K2', 1000], ['K3', 1.5], [7, 1], 'K1', ['K1', '2'], {0: 'K3', 1: 2},
                                        ['K2', 999]]), [0, 999, 0], 'kept'],
    ['a key twice', stored([['K1', 4], ['K1', 2]]), [4, 0, 0], 'kept'],
    ['another catalog\'s list', {'zorbin-order:/d/': '{"version":1,"lines":[["K1",2]]}'}, [0, 0, 0], null],
  ];
  for (const [name, before, quantities, after] of cases) {
    const page = open({stored: before});
    assert.deepEqual(shown(page), [String(quantities.filter(Boolean).length), quantities], name);
    assert.equal(kept(page), after && before[storeKey], name);
  }
});

test('a list goes on in the page when the storage refuses it', () => {
  const page = open();
  const refuse = () => { throw new Error('full'); };
  Object.assign(page.window.Storage.prototype, {setItem: refuse, getItem: refuse, removeItem: refuse});
  page.click('article[data-key="K1"] .add');
  stepper(page, 'K1', 'more');
  assert.deepEqual(shown(page), ['1', [2, 0, 0]]);
  page.fire('storage', {key: storeKey});
  assert.deepEqual(shown(page), ['0', [0, 0, 0]]);
});

test('the list follows another tab\'s changes, and a page that comes back from the history', () => {
  const page = open({stored: stored([['K1', 1]])});
  page.window.localStorage.setItem(storeKey, '{"version":1,"lines":[["K3",4]]}');
  page.fire('storage', {key: 'zorbin-order:/d/'});
  page.fire('pageshow', {persisted: false});
  assert.deepEqual(shown(page), ['1', [1, 0, 0]]);
  page.fire('pageshow', {persisted: true});
  assert.deepEqual(shown(page), ['1', [0, 0, 4]]);
  page.answerIndex(index);
  page.window.localStorage.setItem(storeKey, '{"version":1,"lines":[["K2",5],["K9",1]]}');
  page.fire('storage', {key: storeKey});
  assert.deepEqual(shown(page), ['1', [0, 5, 0]]);
  assert.equal(kept(page), '{"version":1,"lines":[["K2",5]]}');
});

// The search index: loaded at once for a list kept from before, when the panel opens, and
// never for a page that has neither; its keys are the catalog's, so a line it lacks goes.
test('the search index is loaded when the list needs names and prices', () => {
  const fresh = open();
  page0Adds(fresh);
  assert.equal(fresh.indexLoads(), 0);
  fresh.click('#order-open');
  assert.equal(fresh.indexLoads(), 1);
  const kept1 = open({stored: stored([['K1', 1], ['K9', 2]])});
  assert.equal(kept1.indexLoads(), 1);
  kept1.answerIndex(index);
  assert.deepEqual(shown(kept1), ['1', [1, 0, 0]]);
  assert.equal(kept(kept1), '{"version":1,"lines":[["K1",1]]}');
  kept1.click('#order-open');
  assert.equal(kept1.indexLoads(), 1);
  const failed = open({stored: stored([['K1', 1], ['K9', 2]])});
  failed.answerIndex(null);
  assert.equal(shown(failed)[0], '2');
  failed.click('#order-open');
  assert.deepEqual(panel(failed), {rows: [['K1K1', '1', '', '', 'הסרה: K1'], ['K9K9', '2', '', '', 'הסרה: K9']],
                                   total: 'ללא מחיר'});
});

function page0Adds(page) {
  page.click('article[data-key="K1"] .add');
  stepper(page, 'K1', 'more');
}

// What the panel shows: per line name and key, quantity, unit price, line total; the total.
function panel(page) {
  return {rows: page.$$('dialog.order tbody tr').map(row => Array.from(row.cells, cell => {
    const box = cell.querySelector('input');
    return box ? box.value : cell.textContent;
  })), total: page.text('dialog.order .total')};
}

test('the panel lists the lines with their amounts, and the total per currency', () => {
  const cases = [
    ['one currency', [['K1', 2], ['K4', 1]],
     [['כיסאK1', '2', '1,234.56 ש"ח', '2,469.12 ש"ח', 'הסרה: כיסא'], ['ארוןK4', '1', '0.05 ש"ח', '0.05 ש"ח', 'הסרה: ארון']],
     '2,469.17 ש"ח'],
    ['two currencies and an item without a price', [['K2', 100], ['K3', 1], ['K1', 1]],
     [['LampK2', '100', '10.50 $', '1,050.00 $', 'הסרה: Lamp'], ['שולחןK3', '1', '', '', 'הסרה: שולחן'],
      ['כיסאK1', '1', '1,234.56 ש"ח', '1,234.56 ש"ח', 'הסרה: כיסא']],
     '1,050.00 $ + 1,234.56 ש"ח (לא כולל פריטים ללא מחיר)'],
    ['no price at all', [['K3', 2]], [['שולחןK3', '2', '', '', 'הסרה: שולחן']], 'ללא מחיר'],
  ];
  for (const [name, lines, rows, total] of cases) {
    const page = open({stored: stored(lines)});
    page.answerIndex(index);
    page.click('#order-open');
    assert.deepEqual(panel(page), {rows, total}, name);
  }
});

test('amounts are written with the page\'s separators', () => {
  const separators = [[',', '.', '1,234,567.89'], ['', '.', '1234567.89'], ['.', ',', '1.234.567,89'], [' ', ',', '1 234 567,89']];
  for (const [group, decimal, written] of separators) {
    const page = openPage({items, order: {...order, group, decimal}, stored: stored([['K1', 1]])});
    page.answerIndex([{key: 'K1', name: 'x', price: 123456789, currency: ''}]);
    page.click('#order-open');
    assert.equal(panel(page).total, written);
  }
  const {amount} = open().window.zorbinOrder;
  const cents = [[0, '0.00'], [7, '0.07'], [99, '0.99'], [100, '1.00'], [99999, '999.99'], [100000, '1,000.00']];
  for (const [value, written] of cents) assert.equal(amount(value, {group: ',', decimal: '.'}), written);
});

test('the panel says it waits for the index, or that nothing was chosen', () => {
  const page = open();
  page.click('#order-open');
  const state = () => [page.$('.order-empty').hidden, page.text('.order-empty'), page.$('.order-lines').hidden,
                       page.$('dialog.order .send').hidden];
  assert.deepEqual(state(), [false, 'לא נבחרו פריטים.', true, true]);
  page.click('article[data-key="K1"] .add');
  assert.deepEqual(state(), [false, 'טוען…', true, true]);
  page.answerIndex(index);
  assert.deepEqual(state(), [true, 'לא נבחרו פריטים.', false, false]);
  assert.ok(page.$('dialog.order').open && page.$('dialog.order').modal);
  page.click('dialog.order .close');
  page.click('#order-open');
  assert.equal(page.$$('dialog.order').length, 1);
  assert.equal(page.$('dialog.order').getAttribute('aria-labelledby'), page.$('dialog.order h2').id);
});

test('a quantity changed or a line removed in the panel keeps the focus on its line', () => {
  const page = open({stored: stored([['K1', 1], ['K2', 1], ['K3', 1]])});
  page.answerIndex(index);
  page.click('#order-open');
  const box = page.$$('dialog.order tbody .amount')[1];
  page.click(box);
  typeInto(page, box, '3');
  assert.equal(page.document.activeElement.dataset.key, 'K2');
  assert.ok(page.document.activeElement.classList.contains('amount'));
  assert.deepEqual(shown(page), ['3', [1, 3, 1]]);
  // Another tab's change redraws the panel: the focus stays where it was.
  const redrawn = () => {
    page.fire('storage', {key: storeKey});
    const focused = page.document.activeElement;
    return [focused.className, focused.dataset.key];
  };
  page.$('dialog.order tbody .remove[data-key="K3"]').focus();
  assert.deepEqual(redrawn(), ['remove', 'K3']);
  page.$('dialog.order .copy').focus();
  assert.deepEqual(redrawn(), ['copy', undefined]);
  // A line removed: the focus goes to the first line's "remove", the close button after the last.
  const removed = [];
  for (const which of [1, 0, 0]) {
    page.click(page.$$('dialog.order tbody .remove')[which]);
    removed.push(page.document.activeElement.dataset.key || page.document.activeElement.className);
  }
  assert.deepEqual(removed, ['K1', 'K3', 'close']);
  assert.equal(kept(page), null);
});

test('an item\'s stepper follows the panel, and keeps what the user types into it', () => {
  const page = open({stored: stored([['K1', 1]])});
  page.answerIndex(index);
  page.click('#order-open');
  const onPage = page.$('article[data-key="K1"] .amount');
  onPage.focus();
  onPage.value = '4';
  typeInto(page, page.$('dialog.order tbody .amount'), '7');
  assert.equal(onPage.value, '4');
  assert.equal(page.document.activeElement, onPage);
  page.$('dialog.order .close').focus();
  typeInto(page, page.$('dialog.order tbody .amount'), '6');
  assert.equal(onPage.value, '6');
});

// The message and where it goes: every line that holds a Hebrew letter starts with a
// right-to-left mark; WhatsApp's lines end with a line feed, the e-mail's with CR LF.
test('the order goes by WhatsApp and e-mail as one message', () => {
  const page = open({stored: stored([['K2', 2], ['K3', 1], ['K1', 1]])});
  page.answerIndex(index);
  page.click('#order-open');
  const message = [rlm + 'הזמנה: בית & גן', '2 × Lamp (K2) - 21.00 $', rlm + '1 × שולחן (K3)',
                   rlm + '1 × כיסא (K1) - 1,234.56 ש"ח', rlm + 'סה"כ: 21.00 $ + 1,234.56 ש"ח (לא כולל פריטים ללא מחיר)'];
  const whatsApp = page.$('a.whatsapp'), mail = page.$('a.mail');
  assert.equal(whatsApp.getAttribute('href'), 'https://wa.me/972501234567?text=' + encodeURIComponent(message.join('\n')));
  assert.equal(mail.getAttribute('href'), 'mailto:orders%2Bshop@example.com?subject=' +
               encodeURIComponent('הזמנה: בית & גן') + '&body=' + encodeURIComponent(message.join('\r\n')));
  assert.deepEqual([whatsApp.target, whatsApp.rel, whatsApp.textContent, mail.textContent],
                   ['_blank', 'noopener', 'שליחה בוואטסאפ', 'שליחה בדוא"ל']);
  for (const [data, buttons] of [[{phone: ''}, ['mail', 'copy', 'print']], [{email: ''}, ['whatsapp', 'copy', 'print']]]) {
    const one = openPage({items, order: {...order, ...data}});
    one.click('#order-open');
    assert.deepEqual(one.$$('dialog.order .send > *').map(button => button.classList[1] || button.className), buttons);
  }
});

test('"copy" puts the message on the clipboard, with or without its interface, and says so', async () => {
  const cases = [[{}, 'ההזמנה הועתקה'], [{clipboard: 'yes'}, 'ההזמנה הועתקה'], [{copies: false}, 'לא ניתן להעתיק'],
                 [{clipboard: 'no', copies: false}, 'לא ניתן להעתיק']];
  for (const [options, said] of cases) {
    const page = open({stored: stored([['K2', 1]]), ...options});
    page.answerIndex(index);
    page.click('#order-open');
    page.$('dialog.order .copy').focus();
    page.click('dialog.order .copy');
    await page.settle();
    const text = [rlm + 'הזמנה: בית & גן', '1 × Lamp (K2) - 10.50 $', rlm + 'סה"כ: 10.50 $'].join('\n');
    assert.deepEqual(page.copied.map(copy => [copy.text, copy.parent.tagName]).concat(page.written),
                     options.clipboard === 'yes' ? [text] : [[text, 'DIALOG']].concat(options.clipboard ? [text] : []));
    assert.equal(page.text('.order-status'), said);
    page.click('dialog.order .close');
    assert.equal(page.text('.order-status'), '');
  }
});

test('"print" prints the panel alone and brings it back', () => {
  const page = open({stored: stored([['K1', 1]])});
  page.answerIndex(index);
  page.click('#order-open');
  const dialog = page.$('dialog.order'), root = page.document.documentElement;
  page.click('dialog.order .print');
  assert.deepEqual([page.printed, root.className, dialog.open, dialog.modal], [1, 'print-order', true, false]);
  page.fire('afterprint');
  assert.deepEqual([root.className, dialog.open, dialog.modal], ['', true, true]);
  assert.equal(page.document.activeElement, page.$('dialog.order .print'));
  page.$('dialog.order .close').focus(); // printed again from the browser's menu: the panel stays
  page.fire('afterprint');
  assert.deepEqual([page.printed, page.document.activeElement.className], [1, 'close']);
});

// What those who hear the page are told of the order list's controls.
test('the order list\'s controls are named for those who hear the page', () => {
  const page = open({stored: stored([['K1', 1]])});
  page.answerIndex(index);
  page.click('#order-open');
  const named = [
    ['#catalog .qty', 'role', 'group'], ['#catalog .qty', 'aria-label', 'כמות להזמנה: כיסא (K1)'],
    ['#catalog .qty .less', 'aria-label', 'הפחתת הכמות'], ['#catalog .qty .more', 'aria-label', 'הוספה לכמות'],
    ['#catalog .qty .amount', 'aria-label', 'כמות'], ['#catalog .qty .amount', 'inputmode', 'numeric'],
    ['#catalog .qty .less', 'type', 'button'], ['dialog.order', 'aria-labelledby', 'order-heading'],
    ['dialog.order tbody .amount', 'aria-label', 'כמות: כיסא'], ['dialog.order .order-status', 'role', 'status'],
  ];
  assert.deepEqual(named.map(([selector, name]) => page.$(selector).getAttribute(name)), named.map(row => row[2]));
  const texts = ['#catalog .qty .less', '#catalog .qty .more', '#catalog .qty .remove', 'dialog.order h2',
                 'dialog.order .close', 'dialog.order .copy', 'dialog.order .print', 'dialog.order caption'];
  assert.deepEqual(texts.map(selector => page.text(selector)),
                   ['−', '+', 'הסרה מההזמנה', 'ההזמנה שלי', 'סגירה', 'העתקה', 'הדפסה', 'פריטי ההזמנה']);
  assert.deepEqual(['#catalog .qty .remove .vh', 'dialog.order caption', 'dialog.order thead th:last-child span']
    .map(selector => page.$(selector).className), ['vh', 'vh', 'vh']);
  assert.deepEqual(plain(page.$$('dialog.order thead th').map(cell => [cell.textContent, cell.scope, cell.className])),
                   [['פריט', 'col', ''], ['כמות', 'col', ''], ['מחיר ליחידה', 'col', 'num'], ['סה"כ', 'col', 'num'],
                    ['הסרה', 'col', '']]);
  assert.deepEqual([page.$('tfoot th').textContent, page.$('tfoot th').scope, page.$('tfoot th').colSpan,
                    page.$('tfoot td').colSpan], ['סה"כ', 'row', 3, 2]);
  assert.deepEqual(page.$$('dialog.order tbody td').map(cell => cell.className), ['name', '', 'num', 'num', '']);
  assert.equal(page.$('dialog.order tbody .name .key').textContent, 'K1');
  const box = page.$('dialog.order tbody .amount');
  assert.deepEqual([box.type, box.min, box.max, box.step], ['number', '0', '999', '1']);
});

test('a page without the order button or the site\'s script is left as it is', () => {
  const page = openPage({items});
  assert.equal(page.window.zorbinOrder, undefined);
  const ordering = open();
  ordering.window.zorbinSite = undefined;
  assert.equal(ordering.window.zorbinOrder.start(), null);
});
