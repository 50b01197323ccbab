'use strict';
// The order list's script, on the pages of a site that takes orders; after site.js, whose
// window.zorbinSite gives it the search index (each entry with its unit price in hundredths and
// its currency) and the clipboard.
//
// What it reads of the page: the order button #order-open, whose data attributes say where
// orders go (data-phone: the digits of a WhatsApp number; data-email), the catalog's name
// (data-title) and the separators of the amounts (data-group, data-decimal), and its .count;
// #main, where the panel goes; #catalog, whose articles (data-key) each have an "add" button.
//
// The list is a key and a quantity (1 to 999) per line, in the order the lines were added, kept
// in the browser's localStorage under "zorbin-order:" and the folder of the page's address, so
// that two catalogs on one host, or on one disk, keep lists of their own. A stored list that is
// not one (not JSON, another shape) is dropped; lines that are not whole or name keys the
// catalog no longer has are left out. Names and prices always come from the catalog as it is
// now. The message that is sent, copied or printed: "הזמנה: " and the catalog's name, a line per
// item ("2 × name (key) - line total", without the total for an item without a price), and the
// total per currency, saying when it leaves items without a price out; each line that holds a
// Hebrew letter starts with a right-to-left mark.
//
// window.zorbinOrder offers its parts to tests; start() wires the page, and runs when the script
// loads.
window.zorbinOrder = (function () {
  const most = 999;

  function whole(quantity) {
    return Number.isInteger(quantity) && quantity >= 1 && quantity <= most;
  }

  // The lines kept in `storage` under `key`, [{key, quantity}]; a stored value that is no list
  // is dropped from the storage.
  function readLines(storage, key) {
    let stored = null;
    try { stored = storage.getItem(key); } catch { return []; }
    if (stored === null) return [];
    try {
      const data = JSON.parse(stored);
      if (data && data.version === 1 && Array.isArray(data.lines)) {
        const seen = new Set();
        return data.lines.filter(function (line) {
          const kept = Array.isArray(line) && typeof line[0] === 'string' && whole(line[1]) && !seen.has(line[0]);
          if (kept) seen.add(line[0]);
          return kept;
        }).map(function (line) { return {key: line[0], quantity: line[1]}; });
      }
    } catch { /* not a list: dropped below */ }
    try { storage.removeItem(key); } catch { /* nothing to drop */ }
    return [];
  }

  function saveLines(storage, key, lines) {
    try {
      if (lines.length === 0) storage.removeItem(key);
      else storage.setItem(key, JSON.stringify({version: 1, lines: lines.map(function (line) { return [line.key, line.quantity]; })}));
    } catch { /* storage refused or full: the list lives on in this page */ }
  }

  // The catalog's items as the search index has them: key -> {name, cents, coin}; cents null for
  // an item without a price above 0.
  function knownItems(entries) {
    const known = new Map();
    entries.forEach(function (entry) {
      const priced = typeof entry.price === 'number' && entry.price > 0;
      known.set(entry.key, {name: entry.name, cents: priced ? entry.price : null, coin: entry.currency || ''});
    });
    return known;
  }

  // An amount in hundredths as the pages write amounts, with the separators {group, decimal}.
  function amount(cents, separators) {
    let digits = String(cents).padStart(3, '0');
    const fraction = digits.slice(-2);
    digits = digits.slice(0, -2);
    let grouped = '';
    while (digits.length > 3) {
      grouped = separators.group + digits.slice(-3) + grouped;
      digits = digits.slice(0, -3);
    }
    return digits + grouped + separators.decimal + fraction;
  }

  function money(cents, coin, separators) {
    return amount(cents, separators) + (coin ? ' ' + coin : '');
  }

  // The lines with their names and amounts as `known` (or null) has them now, and the total:
  // {rows: [{key, quantity, name, cents, coin, total}], total: text}.
  function summary(lines, known, separators) {
    const rows = lines.map(function (line) {
      const item = (known && known.get(line.key)) || {name: '', cents: null, coin: ''};
      return {key: line.key, quantity: line.quantity, name: item.name || line.key, cents: item.cents, coin: item.coin,
              total: item.cents === null ? null : item.cents * line.quantity};
    });
    const totals = new Map();
    rows.forEach(function (row) {
      if (row.total !== null) totals.set(row.coin, (totals.get(row.coin) || 0) + row.total);
    });
    const total = Array.from(totals, function (sum) { return money(sum[1], sum[0], separators); }).join(' + ');
    const unpriced = rows.some(function (row) { return row.total === null; });
    return {rows: rows, total: !total ? 'ללא מחיר' : total + (unpriced ? ' (לא כולל פריטים ללא מחיר)' : '')};
  }

  // The order's message, line by line, for the catalog `title`.
  function message(sum, title, separators) {
    const text = ['הזמנה: ' + title];
    sum.rows.forEach(function (row) {
      text.push(row.quantity + ' × ' + row.name + ' (' + row.key + ')' +
                (row.total === null ? '' : ' - ' + money(row.total, row.coin, separators)));
    });
    text.push('סה"כ: ' + sum.total);
    return text.map(function (line) { return /[\u05d0-\u05ea]/.test(line) ? '\u200f' + line : line; });
  }

  // Where the message goes: a WhatsApp link and a mail link with its subject and body.
  function sendingLinks(text, order) {
    return {
      whatsApp: 'https://wa.me/' + order.phone + '?text=' + encodeURIComponent(text.join('\n')),
      mail: 'mailto:' + encodeURIComponent(order.email).replace(/%40/g, '@') + '?subject=' +
        encodeURIComponent('הזמנה: ' + order.title) + '&body=' + encodeURIComponent(text.join('\r\n')),
    };
  }

  function element(name, className, text) {
    const made = document.createElement(name);
    if (className) made.className = className;
    if (text) made.textContent = text;
    return made;
  }

  function button(text, className, hiddenText) {
    const made = element('button', className, text);
    made.type = 'button';
    if (hiddenText) made.appendChild(element('span', 'vh', hiddenText));
    return made;
  }

  // A quantity box: a whole number from 0 to 999; `wanted` hears it, or gives back the quantity
  // to show again for anything else.
  function quantityBox(key, quantity, label, wanted) {
    const box = element('input', 'amount');
    box.type = 'number';
    box.min = '0';
    box.max = String(most);
    box.step = '1';
    box.inputMode = 'numeric';
    box.value = String(quantity);
    box.dataset.key = key;
    box.setAttribute('aria-label', label);
    box.addEventListener('change', function () {
      const typed = Number(box.value);
      const kept = box.value.trim() === '' || !Number.isInteger(typed) || typed < 0 ? wanted(null) : wanted(typed);
      if (kept !== undefined) box.value = String(kept);
    });
    return box;
  }

  // The panel's table of lines: its caption, headings and total row.
  function linesTable() {
    const table = element('table', 'order-lines');
    const headings = element('tr');
    [['פריט', ''], ['כמות', ''], ['מחיר ליחידה', 'num'], ['סה"כ', 'num']].forEach(function (column) {
      const cell = element('th', column[1], column[0]);
      cell.scope = 'col';
      headings.appendChild(cell);
    });
    const removeHeading = element('th');
    removeHeading.scope = 'col';
    removeHeading.appendChild(element('span', 'vh', 'הסרה'));
    headings.appendChild(removeHeading);
    const thead = element('thead');
    thead.appendChild(headings);
    const body = element('tbody');
    const totalRow = element('tr');
    const totalHeading = element('th', '', 'סה"כ');
    totalHeading.scope = 'row';
    totalHeading.colSpan = 3;
    const total = element('td', 'num total');
    total.colSpan = 2;
    totalRow.append(totalHeading, total);
    const foot = element('tfoot');
    foot.appendChild(totalRow);
    table.append(element('caption', 'vh', 'פריטי ההזמנה'), thead, body, foot);
    return {table: table, body: body, total: total};
  }

  // The page's order list: the items' controls, the count and the panel.
  function OrderPage(opener, main, catalog) {
    this.opener = opener;
    this.main = main;
    this.catalog = catalog;
    this.order = {
      phone: opener.dataset.phone || '', email: opener.dataset.email || '', title: opener.dataset.title || '',
    };
    this.separators = {group: opener.dataset.group || '', decimal: opener.dataset.decimal || '.'};
    this.count = opener.querySelector('.count');
    this.storeKey = 'zorbin-order:' + location.pathname.replace(/[^/]*$/, '');
    this.lines = readLines(localStorage, this.storeKey); // {key, quantity} in the order they were added
    this.known = null;    // key -> {name, cents, coin} from the search index, once it is loaded
    this.complete = false; // the index was loaded: keys it lacks are gone
    this.panel = null;
  }

  OrderPage.prototype.lineOf = function (key) {
    return this.lines.find(function (line) { return line.key === key; });
  };

  OrderPage.prototype.setQuantity = function (key, quantity) {
    const line = this.lineOf(key);
    quantity = Math.min(quantity, most);
    if (quantity > 0 && line) line.quantity = quantity;
    else if (quantity > 0) this.lines.push({key: key, quantity: quantity});
    else if (line) this.lines = this.lines.filter(function (other) { return other !== line; });
    saveLines(localStorage, this.storeKey, this.lines);
    this.refresh();
  };

  // What a quantity box of `key` does with what was typed (null for no whole number): the
  // quantity to show again, or nothing when the line took it.
  OrderPage.prototype.typed = function (key, quantity) {
    if (quantity === null) {
      const line = this.lineOf(key);
      return line ? line.quantity : 0;
    }
    this.setQuantity(key, quantity);
    return undefined;
  };

  // The catalog's items as the search index has them; `entries` null when it could not be
  // loaded: then nothing is left out for not being known.
  OrderPage.prototype.learn = function (entries) {
    this.known = knownItems(entries || []);
    this.complete = !!entries;
    this.trim();
    this.refresh();
  };

  OrderPage.prototype.trim = function () {
    if (!this.complete) return;
    const known = this.known;
    const kept = this.lines.filter(function (line) { return known.has(line.key); });
    if (kept.length !== this.lines.length) {
      this.lines = kept;
      saveLines(localStorage, this.storeKey, this.lines);
    }
  };

  // The list as another tab or page left it.
  OrderPage.prototype.reread = function () {
    this.lines = readLines(localStorage, this.storeKey);
    this.trim();
    this.refresh();
  };

  // The stepper of an item in the list: its quantity with a step either way, and "remove".
  OrderPage.prototype.stepper = function (key, add, quantity) {
    const page = this;
    const name = add.querySelector('.vh') ? add.querySelector('.vh').textContent.replace(/^ - /, '') : key;
    const stepper = element('span', 'qty');
    stepper.setAttribute('role', 'group');
    stepper.setAttribute('aria-label', 'כמות להזמנה: ' + name);
    const less = button('−', 'less');
    less.setAttribute('aria-label', 'הפחתת הכמות');
    const more = button('+', 'more');
    more.setAttribute('aria-label', 'הוספה לכמות');
    const remove = button('הסרה', 'remove', ' מההזמנה');
    less.addEventListener('click', function () {
      const current = page.lineOf(key);
      page.setQuantity(key, current ? current.quantity - 1 : 0);
      if (!page.lineOf(key)) add.focus();
    });
    more.addEventListener('click', function () {
      const current = page.lineOf(key);
      page.setQuantity(key, current ? current.quantity + 1 : 1);
    });
    remove.addEventListener('click', function () {
      page.setQuantity(key, 0);
      add.focus();
    });
    const box = quantityBox(key, quantity, 'כמות', function (typed) { return page.typed(key, typed); });
    stepper.append(less, box, more, remove);
    return stepper;
  };

  // The controls of an item on the page: "add", or once added its stepper.
  OrderPage.prototype.itemControls = function (item) {
    const key = item.dataset.key;
    const add = item.querySelector('.add');
    if (!add) return;
    const line = this.lineOf(key);
    let stepper = item.querySelector('.qty');
    add.hidden = !!line;
    if (!line) {
      if (stepper) stepper.remove();
      return;
    }
    if (!stepper) {
      stepper = this.stepper(key, add, line.quantity);
      add.after(stepper);
    }
    const box = stepper.querySelector('.amount');
    if (document.activeElement !== box) box.value = String(line.quantity);
  };

  // The panel's ways to send the order: WhatsApp and e-mail when the site has them, copy, print.
  OrderPage.prototype.sendButtons = function (dialog, status) {
    const page = this;
    const send = element('div', 'send');
    const whatsApp = element('a', 'button whatsapp', 'שליחה בוואטסאפ');
    whatsApp.target = '_blank';
    whatsApp.rel = 'noopener';
    const mail = element('a', 'button mail', 'שליחה בדוא"ל');
    const copy = button('העתקה', 'copy');
    const print = button('הדפסה', 'print');
    if (this.order.phone) send.appendChild(whatsApp);
    if (this.order.email) send.appendChild(mail);
    send.append(copy, print);
    copy.addEventListener('click', function () {
      const text = message(summary(page.lines, page.known, page.separators), page.order.title, page.separators);
      window.zorbinSite.copyText(text.join('\n'), function (copied) {
        status.textContent = copied ? 'ההזמנה הועתקה' : 'לא ניתן להעתיק';
      });
    });
    print.addEventListener('click', function () { printAlone(dialog, print); });
    return {send: send, whatsApp: whatsApp, mail: mail};
  };

  OrderPage.prototype.makePanel = function () {
    const dialog = element('dialog', 'order');
    dialog.setAttribute('aria-labelledby', 'order-heading');
    const head = element('div', 'order-head');
    const heading = element('h2', '', 'ההזמנה שלי');
    heading.id = 'order-heading';
    const close = button('סגירה', 'close');
    close.addEventListener('click', function () { dialog.close(); });
    head.append(heading, close);
    const empty = element('p', 'order-empty');
    const lines = linesTable();
    const status = element('p', 'order-status');
    status.setAttribute('role', 'status');
    const sending = this.sendButtons(dialog, status);
    dialog.append(head, empty, lines.table, sending.send, status);
    this.main.appendChild(dialog);
    dialog.addEventListener('close', function () { status.textContent = ''; });
    return {dialog: dialog, empty: empty, table: lines.table, body: lines.body, total: lines.total, send: sending.send,
            whatsApp: sending.whatsApp, mail: sending.mail, close: close};
  };

  // One line of the panel's table.
  OrderPage.prototype.panelRow = function (row) {
    const page = this;
    const tr = element('tr');
    const name = element('td', 'name', row.name);
    name.appendChild(element('span', 'key', row.key));
    const quantity = element('td');
    quantity.appendChild(quantityBox(row.key, row.quantity, 'כמות: ' + row.name,
                                     function (typed) { return page.typed(row.key, typed); }));
    const unit = element('td', 'num', row.cents === null ? '' : money(row.cents, row.coin, this.separators));
    const total = element('td', 'num', row.total === null ? '' : money(row.total, row.coin, this.separators));
    const removing = element('td');
    const remove = button('הסרה', 'remove', ': ' + row.name);
    remove.dataset.key = row.key;
    remove.addEventListener('click', function () { page.setQuantity(row.key, 0); });
    removing.appendChild(remove);
    tr.append(name, quantity, unit, total, removing);
    return tr;
  };

  OrderPage.prototype.render = function () {
    const panel = this.panel;
    if (!panel || !panel.dialog.open) return;
    const focused = document.activeElement;
    const focusKey = focused && panel.body.contains(focused) ? focused.dataset.key : null;
    const focusAmount = focused && focused.classList.contains('amount');
    const sum = summary(this.lines, this.known, this.separators);
    const waiting = this.lines.length > 0 && !this.known;
    panel.empty.hidden = this.lines.length > 0 && !waiting;
    panel.empty.textContent = waiting ? 'טוען…' : 'לא נבחרו פריטים.';
    panel.table.hidden = panel.send.hidden = this.lines.length === 0 || waiting;
    panel.body.replaceChildren(...sum.rows.map(this.panelRow, this));
    panel.total.textContent = sum.total;
    const links = sendingLinks(message(sum, this.order.title, this.separators), this.order);
    panel.whatsApp.href = links.whatsApp;
    panel.mail.href = links.mail;
    if (focusKey !== null && focusKey !== undefined) {
      const same = panel.body.querySelector((focusAmount ? '.amount' : '.remove') + '[data-key="' + CSS.escape(focusKey) + '"]');
      (same || panel.body.querySelector('.remove') || panel.close).focus();
    }
  };

  OrderPage.prototype.refresh = function () {
    this.count.textContent = String(this.lines.length);
    this.catalog.querySelectorAll('article[data-key]').forEach(this.itemControls, this);
    this.render();
  };

  OrderPage.prototype.open = function () {
    if (!this.panel) this.panel = this.makePanel();
    this.panel.dialog.showModal();
    if (!this.known) window.zorbinSite.loadIndex(this.learn.bind(this));
    this.render();
  };

  // Prints the panel alone, as a part of the page rather than above it (see order.css), and
  // brings it back.
  function printAlone(dialog, print) {
    const root = document.documentElement;
    dialog.close();
    dialog.show();
    root.classList.add('print-order');
    function back() {
      root.classList.remove('print-order');
      dialog.close();
      dialog.showModal();
      print.focus();
    }
    window.addEventListener('afterprint', back, {once: true});
    window.print();
  }

  // Wires the page; a page without the order button or the site's script is left as it is.
  function start() {
    const opener = document.getElementById('order-open');
    const main = document.getElementById('main');
    const catalog = document.getElementById('catalog');
    if (!opener || !window.zorbinSite || !main || !catalog) return null;
    const page = new OrderPage(opener, main, catalog);
    catalog.addEventListener('click', function (event) {
      const add = event.target.closest('.add');
      if (!add) return;
      const item = add.closest('article');
      page.setQuantity(item.dataset.key, 1);
      const box = item.querySelector('.qty .amount');
      if (box) box.focus();
    });
    opener.addEventListener('click', function () { page.open(); });
    // Another tab or page of the catalog changed the list, or this page came back from the history.
    window.addEventListener('storage', function (event) { if (event.key === page.storeKey) page.reread(); });
    window.addEventListener('pageshow', function (event) { if (event.persisted) page.reread(); });
    // The page comes with every item's "add" and a count of 0: only a list kept from before changes it.
    if (page.lines.length > 0) {
      page.refresh();
      window.zorbinSite.loadIndex(page.learn.bind(page));
    }
    return page;
  }

  return {
    readLines: readLines, saveLines: saveLines, knownItems: knownItems, amount: amount, summary: summary,
    message: message, sendingLinks: sendingLinks, OrderPage: OrderPage, start: start,
  };
})();

window.zorbinOrder.start();
