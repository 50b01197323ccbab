/*
 * Holds the browser script of the site pages as one raw string literal, returned as a view of it
 * without copying. In the browser, the script finds the elements that pageStart and itemsStart
 * write by id. It loads the search index on first use and answers typing with result cards. It
 * copies item links to the clipboard and sends an item's address to the page that now holds the
 * item. It also publishes its helpers as window.zorbinSite for the order script. Its page file
 * names and article ids must stay in step with those the pages are written with.
 */
#include "web/SiteScript.h"

namespace zorbin {
namespace {

// Index entries are arrays: 0 key, 1 name, 2 picture file (may be empty), 3 width, 4 height, 5
// page. loadIndex queues every callback while the script element loads; after an error it clears
// loading, so a later call tries again. show() hides the catalog and section lists while searching
// and lists at most 60 matches. If the index is not yet there, it waits, then calls itself again
// with the box's current text. anchorOf example: key "x/y" gives "p-x_2Fy".
constexpr char Script[] = R"js('use strict';
(function () {
  const main = document.getElementById('main');
  const box = document.getElementById('search');
  const catalog = document.getElementById('catalog');
  const results = document.getElementById('results');
  const found = document.getElementById('found');
  if (!main || !box || !catalog || !results || !found) return;
  const hidden = [catalog].concat(Array.from(document.querySelectorAll('.sections')));
  const shownAtMost = 60;
  let index = null;
  let loading = false;
  const waiting = [];
  let items = null;

  // The search index, loaded once with a script element (a page opened from disk may load a
  // script but not fetch a file); `done` gets its entries, or null when it cannot be loaded.
  function loadIndex(done) {
    if (index) { done(index); return; }
    waiting.push(done);
    if (loading) return;
    loading = true;
    const script = document.createElement('script');
    script.src = main.dataset.index;
    script.onload = function () {
      index = window.zorbinIndex || [];
      waiting.splice(0).forEach(function (wait) { wait(index); });
    };
    script.onerror = function () {
      loading = false;
      waiting.splice(0).forEach(function (wait) { wait(null); });
    };
    document.head.appendChild(script);
  }

  function pageFile(number) {
    return number === 1 ? 'index.html' : 'page-' + number + '.html';
  }

  // An item's article id, as the pages write it: "p-" and the key, every byte of its UTF-8 but
  // ASCII letters, digits, "-" and "." as "_" and two hexadecimal digits.
  function anchorOf(key) {
    let anchor = 'p-';
    new TextEncoder().encode(key).forEach(function (byte) {
      const c = String.fromCharCode(byte);
      anchor += /[A-Za-z0-9.-]/.test(c) ? c : '_' + (byte < 16 ? '0' : '') + byte.toString(16).toUpperCase();
    });
    return anchor;
  }

  function copyText(text, done) {
    function byCommand() {
      const area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.className = 'vh';
      (document.activeElement && document.activeElement.closest('dialog') || main).appendChild(area);
      area.select();
      let copied = false;
      try { copied = document.execCommand('copy'); } catch (error) { copied = false; }
      area.remove();
      return copied;
    }
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(function () { done(true); }, function () { done(byCommand()); });
    } else {
      done(byCommand());
    }
  }

  const note = document.createElement('p');
  note.className = 'note';
  note.setAttribute('role', 'status');
  main.appendChild(note);
  let noteTimer = 0;
  function tell(text) {
    note.textContent = text;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function () { note.textContent = ''; }, 4000);
  }

  window.zorbinSite = {loadIndex: loadIndex, pageFile: pageFile, anchorOf: anchorOf, copyText: copyText};

  function article(entry) {
    const item = document.createElement('article');
    item.className = 'item result';
    const link = document.createElement('a');
    link.href = pageFile(entry[5]) + '#' + anchorOf(entry[0]);
    if (entry[2]) {
      const picture = document.createElement('img');
      picture.src = entry[2];
      picture.width = entry[3];
      picture.height = entry[4];
      picture.alt = entry[1];
      link.appendChild(picture);
    }
    const name = document.createElement('div');
    name.className = 'name';
    name.textContent = entry[1];
    const key = document.createElement('div');
    key.className = 'key';
    key.textContent = entry[0];
    link.appendChild(name);
    link.appendChild(key);
    item.appendChild(link);
    return item;
  }

  function show() {
    const text = box.value.trim().toLocaleLowerCase();
    const searching = text.length > 0;
    hidden.forEach(function (element) { element.hidden = searching; });
    results.hidden = !searching;
    found.hidden = !searching;
    results.replaceChildren();
    if (!searching) return;
    if (!items) {
      found.textContent = 'טוען…';
      loadIndex(function (entries) {
        items = (entries || []).map(function (entry) {
          return {entry: entry, key: String(entry[0]).toLocaleLowerCase(), name: String(entry[1]).toLocaleLowerCase()};
        });
        show();
      });
      return;
    }
    const matches = items.filter(function (item) {
      return item.key.includes(text) || item.name.includes(text);
    });
    matches.slice(0, shownAtMost).forEach(function (item) { results.appendChild(article(item.entry)); });
    if (matches.length === 0) found.textContent = 'לא נמצאו פריטים';
    else if (matches.length === 1) found.textContent = 'נמצא פריט אחד';
    else if (matches.length <= shownAtMost) found.textContent = 'נמצאו ' + matches.length + ' פריטים';
    else found.textContent = 'מוצגים ' + shownAtMost + ' מתוך ' + matches.length + ' פריטים שנמצאו';
  }

  // The search is made as the user types: the enter key only puts a phone's keyboard away.
  box.addEventListener('keydown', function (event) { if (event.key === 'Enter') box.blur(); });
  box.addEventListener('focus', function () { loadIndex(function () {}); });
  box.addEventListener('input', show);
  if (box.value) show();

  // "Link": the item's address goes to the clipboard; the site's own address when the page
  // names it, else the address the page was opened at.
  const site = document.querySelector('meta[property="og:url"]');
  catalog.addEventListener('click', function (event) {
    const link = event.target.closest('a.share');
    if (!link) return;
    event.preventDefault();
    const base = site ? site.content : location.href.replace(/#.*$/, '');
    copyText(base + link.hash, function (copied) {
      if (!copied) location.hash = link.hash;
      tell(copied ? 'הקישור לפריט הועתק' : 'הקישור לפריט בשורת הכתובת');
    });
  });

  // An item's address whose page no longer holds it (the catalog was made anew): its page now.
  let wanted = '';
  try { wanted = decodeURIComponent(location.hash.slice(1)); } catch (error) { wanted = ''; }
  if (/^p-/.test(wanted) && !document.getElementById(wanted)) {
    loadIndex(function (entries) {
      const entry = (entries || []).find(function (e) { return anchorOf(e[0]) === wanted; });
      if (entry && pageFile(entry[5]) !== location.pathname.replace(/^.*\//, '')) location.replace(pageFile(entry[5]) + '#' + wanted);
    });
  }
})();
)js";

} // namespace

// The literal lives for the whole program, so the returned view never dangles. Its length stops
// before the literal's closing null character.
QByteArrayView siteScript()
{
    return Script;
}

} // namespace zorbin
