'use strict';
// The web catalog's script, on every page (a page without scripts hides what only scripts make
// work):
// - the search box: on the first use it loads the search index with a script element, which
//   works from disk as from a web server; then, as the user types, the page's items give way to
//   the entries whose name or key holds the text (any letter case), each a link to its item on
//   its page;
// - an item's "link" puts the item's address on the clipboard (the site's address when the
//   page names it in og:url, else the one it was opened at);
// - an item's address whose page does not hold the item leads to the page that does.
//
// What it reads of the page: the elements #main (its data-index names the search index's file),
// #search, #catalog, #results and #found, and the og:url meta. The search index is a script that
// sets window.zorbinIndex to {fields: [names], entries: [[values in the order of the names]]}
// (src/web/SearchIndex.h); the entries reach the callers of loadIndex as objects with those
// names (key, name, picture, width, height, page, and on a site that takes orders price and
// currency). Values reach the page as text, never as markup.
//
// window.zorbinSite offers the search index, the pages' names, the items' anchors and the
// clipboard to the order list's script (order.js), and its parts to tests; start() wires the
// page, and runs when the script loads.
window.zorbinSite = (function () {
  const shownAtMost = 60;
  let index = null; // the entries, once loaded
  let loading = false;
  const waiting = [];

  // The index's entries as objects named by its fields; none for an index of another shape.
  function entriesOf(loaded) {
    if (!loaded || !Array.isArray(loaded.fields) || !Array.isArray(loaded.entries)) return [];
    return loaded.entries.map(function (values) {
      const entry = {};
      loaded.fields.forEach(function (field, position) { entry[field] = values[position]; });
      return entry;
    });
  }

  // The search index, loaded once with a script element (a page opened from disk may load a
  // script but not fetch a file); `done` gets its entries, or null when it cannot be loaded.
  function loadIndex(done) {
    if (index) { done(index); return; }
    waiting.push(done);
    if (loading) return;
    loading = true;
    const script = document.createElement('script');
    script.src = document.getElementById('main').dataset.index;
    script.onload = function () {
      index = entriesOf(window.zorbinIndex);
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

  // Puts `text` on the clipboard; `done` hears whether it got there.
  function copyText(text, done) {
    function byCommand() {
      const area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.className = 'vh';
      const dialog = document.activeElement && document.activeElement.closest('dialog');
      (dialog || document.getElementById('main') || document.body).appendChild(area);
      area.select();
      let copied = false;
      try { copied = document.execCommand('copy'); } catch { copied = false; }
      area.remove();
      return copied;
    }
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(function () { done(true); }, function () { done(byCommand()); });
    } else {
      done(byCommand());
    }
  }

  // The entries whose key or name holds `text` (already in lower case); `items` pair each
  // entry with its key and name in lower case.
  function matching(items, text) {
    return items.filter(function (item) { return item.key.includes(text) || item.name.includes(text); });
  }

  function searchable(entries) {
    return (entries || []).map(function (entry) {
      return {entry: entry, key: String(entry.key).toLocaleLowerCase(), name: String(entry.name).toLocaleLowerCase()};
    });
  }

  // What the line above the results says of `count` matches.
  function foundText(count) {
    if (count === 0) return 'לא נמצאו פריטים';
    if (count === 1) return 'נמצא פריט אחד';
    if (count <= shownAtMost) return 'נמצאו ' + count + ' פריטים';
    return 'מוצגים ' + shownAtMost + ' מתוך ' + count + ' פריטים שנמצאו';
  }

  // A search result: a link to the entry's item on its page, with its picture, name and key.
  function resultArticle(entry) {
    const item = document.createElement('article');
    item.className = 'item result';
    const link = document.createElement('a');
    link.href = pageFile(entry.page) + '#' + anchorOf(entry.key);
    if (entry.picture) {
      const picture = document.createElement('img');
      picture.src = entry.picture;
      picture.width = entry.width;
      picture.height = entry.height;
      picture.alt = entry.name;
      link.appendChild(picture);
    }
    const name = document.createElement('div');
    name.className = 'name';
    name.textContent = entry.name;
    const key = document.createElement('div');
    key.className = 'key';
    key.textContent = entry.key;
    link.appendChild(name);
    link.appendChild(key);
    item.appendChild(link);
    return item;
  }

  // The search box: the page's items give way to the matches as the user types.
  function startSearch(page) {
    const hidden = [page.catalog].concat(Array.from(document.querySelectorAll('.sections')));
    let items = null;
    function show() {
      const text = page.box.value.trim().toLocaleLowerCase();
      const searching = text.length > 0;
      hidden.forEach(function (element) { element.hidden = searching; });
      page.results.hidden = !searching;
      page.found.hidden = !searching;
      page.results.replaceChildren();
      if (!searching) return;
      if (!items) {
        page.found.textContent = 'טוען…';
        loadIndex(function (entries) {
          items = searchable(entries);
          show();
        });
        return;
      }
      const matches = matching(items, text);
      matches.slice(0, shownAtMost).forEach(function (item) { page.results.appendChild(resultArticle(item.entry)); });
      page.found.textContent = foundText(matches.length);
    }
    // The search is made as the user types: the enter key only puts a phone's keyboard away.
    page.box.addEventListener('keydown', function (event) { if (event.key === 'Enter') page.box.blur(); });
    page.box.addEventListener('focus', function () { loadIndex(function () {}); });
    page.box.addEventListener('input', show);
    if (page.box.value) show();
  }

  // A line that says what a click did, for a few seconds.
  function noteLine(main) {
    const note = document.createElement('p');
    note.className = 'note';
    note.setAttribute('role', 'status');
    main.appendChild(note);
    let timer = 0;
    return function tell(text) {
      note.textContent = text;
      clearTimeout(timer);
      timer = setTimeout(function () { note.textContent = ''; }, 4000);
    };
  }

  // "Link": the item's address goes to the clipboard; the site's own address when the page
  // names it, else the address the page was opened at.
  function startSharing(page) {
    const tell = noteLine(page.main);
    const site = document.querySelector('meta[property="og:url"]');
    page.catalog.addEventListener('click', function (event) {
      const link = event.target.closest('a.share');
      if (!link) return;
      event.preventDefault();
      const base = site ? site.content : location.href.replace(/#.*$/, '');
      copyText(base + link.hash, function (copied) {
        if (!copied) location.hash = link.hash;
        tell(copied ? 'הקישור לפריט הועתק' : 'הקישור לפריט בשורת הכתובת');
      });
    });
  }

  // An item's address whose page no longer holds it (the catalog was made anew): its page now.
  function followMovedItem() {
    let wanted = '';
    try { wanted = decodeURIComponent(location.hash.slice(1)); } catch { wanted = ''; }
    if (!/^p-/.test(wanted) || document.getElementById(wanted)) return;
    loadIndex(function (entries) {
      const entry = (entries || []).find(function (e) { return anchorOf(e.key) === wanted; });
      if (entry && pageFile(entry.page) !== location.pathname.replace(/^.*\//, '')) {
        location.replace(pageFile(entry.page) + '#' + wanted);
      }
    });
  }

  // Wires the page; a page without the search's elements is left as it is.
  function start() {
    const page = {
      main: document.getElementById('main'),
      box: document.getElementById('search'),
      catalog: document.getElementById('catalog'),
      results: document.getElementById('results'),
      found: document.getElementById('found'),
    };
    if (!page.main || !page.box || !page.catalog || !page.results || !page.found) return false;
    startSearch(page);
    startSharing(page);
    followMovedItem();
    return true;
  }

  return {
    loadIndex: loadIndex, entriesOf: entriesOf, pageFile: pageFile, anchorOf: anchorOf, copyText: copyText,
    matching: matching, foundText: foundText, resultArticle: resultArticle, start: start,
  };
})();

window.zorbinSite.start();
