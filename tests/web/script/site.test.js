'use strict';
// site.js in a page: the search box, the search index loaded once and when needed, an item's
// "link" on the clipboard, an address whose item moved to another page.
const test = require('node:test');
const assert = require('node:assert/strict');
const {openPage, plain} = require('./page.js');

const chair = {key: 'K1', name: 'כיסא <b>נוח</b>', picture: 'pictures/k1.jpg', width: 120, height: 90, page: 1};
const lamp = {key: 'ab-7', name: 'Table LAMP', picture: '', width: 0, height: 0, page: 3};
const many = count => Array.from({length: count}, (_, i) => ({key: 'M' + i, name: 'מנורה ' + i, page: 2}));

// What the user sees after typing: the line above the results, and each result's link, name and key.
function searched(page) {
  return {found: page.text('#found'), results: page.$$('#results article').map(result =>
    [result.querySelector('a').getAttribute('href'), result.querySelector('.name').textContent,
     result.querySelector('.key').textContent])};
}

test('the search shows the entries whose name or key holds the text, in any letter case', () => {
  const cases = [
    ['lamp', [lamp], 'נמצא פריט אחד', [['page-3.html#p-ab-7', 'Table LAMP', 'ab-7']]],
    [' AB- ', [lamp], 'נמצא פריט אחד', [['page-3.html#p-ab-7', 'Table LAMP', 'ab-7']]],
    ['k1', [chair, lamp], 'נמצא פריט אחד', [['index.html#p-K1', 'כיסא <b>נוח</b>', 'K1']]],
    ['ל', [chair, lamp], 'לא נמצאו פריטים', []],
    ['מנורה', many(2), 'נמצאו 2 פריטים', [['page-2.html#p-M0', 'מנורה 0', 'M0'], ['page-2.html#p-M1', 'מנורה 1', 'M1']]],
  ];
  for (const [typed, entries, found, results] of cases) {
    const page = openPage();
    page.type(typed);
    page.answerIndex(entries);
    assert.deepEqual(searched(page), {found, results}, typed);
  }
});

test('the search shows sixty results at most, and says how many there were', () => {
  for (const [count, found] of [[60, 'נמצאו 60 פריטים'], [61, 'מוצגים 60 מתוך 61 פריטים שנמצאו']]) {
    const page = openPage();
    page.type('מנורה');
    page.answerIndex(many(count));
    assert.equal(page.text('#found'), found);
    assert.equal(page.$$('#results article').length, 60);
  }
});

test('a result shows its picture at its size, named by the item', () => {
  const page = openPage();
  page.type('נוח');
  page.answerIndex([chair, lamp]);
  const picture = page.$('#results img');
  assert.deepEqual([picture.getAttribute('src'), picture.width, picture.height, picture.alt, picture.parentElement.tagName],
                   ['pictures/k1.jpg', 120, 90, 'כיסא <b>נוח</b>', 'A']);
  assert.equal(page.$('#results article').className, 'item result');
  page.type('lamp');
  assert.equal(page.$$('#results img').length, 0);
});

test('while the user searches the catalog gives way to the results, and comes back', () => {
  const page = openPage();
  const shown = () => ['#catalog', '.sections', '#results', '#found'].map(selector => !page.$(selector).hidden);
  page.type('x');
  assert.equal(page.text('#found'), 'טוען…');
  assert.deepEqual(shown(), [false, false, true, true]);
  page.answerIndex([chair]);
  page.type('  ');
  assert.deepEqual(shown(), [true, true, false, false]);
  assert.equal(page.$$('#results article').length, 0);
});

test('the search index is loaded once, on the first use, and again after a failure', () => {
  const page = openPage();
  assert.equal(page.indexLoads(), 0);
  page.fire('focus', {}, page.$('#search'));
  page.type('k');
  page.type('d');
  assert.equal(page.indexLoads(), 1);
  page.answerIndex(null);
  assert.equal(page.text('#found'), 'לא נמצאו פריטים');
  let loaded = 'not yet';
  page.window.zorbinSite.loadIndex(entries => { loaded = entries; });
  assert.equal(page.indexLoads(), 2);
  page.answerIndex([lamp]);
  assert.deepEqual(plain(loaded), [lamp]);
  page.window.zorbinSite.loadIndex(entries => { loaded = entries.length; });
  assert.deepEqual([loaded, page.indexLoads()], [1, 2]);
});

test('an index of another shape holds no entries; fields name the values in any order', () => {
  const {entriesOf} = openPage().window.zorbinSite;
  for (const shape of [undefined, {}, {fields: ['key'], entries: {}}, {fields: 'key', entries: [['K1']]}]) {
    assert.deepEqual(plain(entriesOf(shape)), [], JSON.stringify(shape));
  }
  const page = openPage();
  page.type('k9');
  page.answerIndex([], {fields: ['page', 'name', 'key'], entries: [[4, 'Nine', 'K9']]});
  assert.deepEqual(searched(page).results, [['page-4.html#p-K9', 'Nine', 'K9']]);
});

test('the enter key puts the keyboard away and does not search', () => {
  const page = openPage();
  const box = page.$('#search');
  box.focus();
  box.dispatchEvent(new page.window.KeyboardEvent('keydown', {key: 'a'}));
  assert.equal(page.document.activeElement, box);
  box.dispatchEvent(new page.window.KeyboardEvent('keydown', {key: 'Enter'}));
  assert.notEqual(page.document.activeElement, box);
  assert.equal(page.indexLoads(), 1); // the focus asked for it
});

test('an anchor keeps ASCII letters, digits, "-" and "."; every other byte is "_" and two hex digits', () => {
  const anchors = [['AZaz09-.', 'p-AZaz09-.'], ['א 1', 'p-_D7_90_201'], ['a_b/c', 'p-a_5Fb_2Fc'], ['\t\n\x10', 'p-_09_0A_10'],
                   ['€', 'p-_E2_82_AC']];
  const {anchorOf, pageFile} = openPage().window.zorbinSite;
  for (const [key, anchor] of anchors) assert.equal(anchorOf(key), anchor);
  assert.deepEqual([pageFile(1), pageFile(2), pageFile(12)], ['index.html', 'page-2.html', 'page-12.html']);
});

// An item's "link": the address put on the clipboard (by the clipboard's interface, by the
// copy command, or by both when the first refuses), what the note says, and the address bar when
// nothing could be copied.
test('"link" copies the item\'s address and says so', async () => {
  const here = 'https://shop.example/c/index.html#p-K1', disk = 'file:///tmp/site/index.html';
  const cases = [
    ['by the command', {}, here, ['command']],
    ['by the clipboard', {clipboard: 'yes'}, here, ['clipboard']],
    ['the clipboard refuses', {clipboard: 'no'}, here, ['clipboard', 'command']],
    ['not a secure page', {clipboard: 'yes', secure: false}, here, ['command']],
    ['the site\'s address', {siteAddress: 'https://a.example/shop/', url: disk + '#top'}, 'https://a.example/shop/#p-K1', ['command']],
    ['opened from disk', {url: disk + '#top'}, disk + '#p-K1', ['command']],
    ['the command fails', {copies: false}, null, ['command']],
    ['the command throws', {copies: 'throws'}, null, ['command']],
  ];
  for (const [name, options, copied, by] of cases) {
    const page = openPage(options);
    const event = new page.window.MouseEvent('click', {bubbles: true, cancelable: true});
    page.$('a.share .vh').dispatchEvent(event);
    await page.settle();
    const text = copied || here;
    const tried = page.copied.map(copy => [copy.command, copy.text, copy.parent.id, copy.readOnly, copy.className,
                                           copy.selected]);
    assert.deepEqual(tried, by.includes('command') ? [['copy', text, 'main', true, 'vh', text.length]] : [], name);
    assert.deepEqual(page.written, by.includes('clipboard') ? [text] : [], name);
    assert.ok(event.defaultPrevented, name);
    assert.equal(page.$$('textarea').length, 0, name);
    assert.equal(page.text('.note'), copied ? 'הקישור לפריט הועתק' : 'הקישור לפריט בשורת הכתובת', name);
    assert.equal(page.window.location.hash, copied ? new URL(options.url || here).hash.replace('#p-K1', '') : '#p-K1', name);
    assert.equal(page.$('.note').getAttribute('role'), 'status');
  }
});

test('the note goes after four seconds, counted from the last click', () => {
  const page = openPage();
  page.click('a.share');
  page.tick(3000);
  page.click('a.share');
  page.tick(3999);
  assert.equal(page.text('.note'), 'הקישור לפריט הועתק');
  page.tick(1);
  assert.equal(page.text('.note'), '');
});

test('a click beside the links copies nothing', () => {
  const page = openPage();
  page.click('#catalog .L1');
  assert.deepEqual([page.copied.length, page.$$('.note').map(note => note.textContent)], [0, ['']]);
});

test('the copy\'s element stands in the open dialog that has the focus, else in main, else in the body', () => {
  for (const [where, parent] of [['dialog', 'DIALOG'], ['main', 'MAIN'], ['body', 'BODY']]) {
    const page = openPage();
    if (where === 'dialog') {
      const dialog = page.document.createElement('dialog');
      dialog.innerHTML = '<button>x</button>';
      page.$('#main').appendChild(dialog);
      dialog.showModal();
      dialog.querySelector('button').focus();
    }
    if (where === 'body') page.$('#main').removeAttribute('id');
    page.window.zorbinSite.copyText('text', () => {});
    assert.equal(page.copied[0].parent.tagName, parent);
  }
});

// An address names an item whose page no longer holds it: the page that does is opened.
test('an item that moved is followed to its page', () => {
  const cases = [
    ['page-2.html#p-K9', [{key: 'K9', page: 3}], 1, 1],
    ['page-2.html#p-K9', [{key: 'K9', page: 2}], 1, 0],
    ['page-2.html#p-K9', [{key: 'K8', page: 3}], 1, 0],
    ['page-2.html#p-K9', null, 1, 0],
    ['page-2.html#p-K1', [{key: 'K1', page: 3}], 0, 0],
    ['page-2.html#top', [], 0, 0],
    ['page-2.html#top-p-K9', [], 0, 0],
    ['page-2.html#p-%E0%A4%A', [], 0, 0],
    ['page-2.html', [], 0, 0],
  ];
  for (const [address, entries, loads, navigations] of cases) {
    const page = openPage({url: 'https://shop.example/c/' + address});
    assert.equal(page.indexLoads(), loads, address);
    if (loads) page.answerIndex(entries);
    assert.equal(page.navigations.length, navigations, address);
  }
});

test('a search left in the box (the page came back from the history) is made at once', () => {
  const page = openPage({searchText: 'lamp'});
  assert.deepEqual([page.text('#found'), page.$('#catalog').hidden, page.indexLoads()], ['טוען…', true, 1]);
  page.answerIndex([lamp]);
  assert.equal(page.text('#found'), 'נמצא פריט אחד');
});

test('a page without the search\'s elements is left as it is', () => {
  const page = openPage({bare: true});
  assert.equal(page.window.zorbinSite.start(), false);
  page.click('a.share');
  assert.equal(page.copied.length, 0);
});
