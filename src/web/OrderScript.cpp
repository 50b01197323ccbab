/*
 * Holds the order script the site pages load, as one raw string that orderScript exposes without
 * copying. The script keeps a list of item keys and quantities in localStorage, per site folder.
 * It puts add or quantity controls on each article that carries data-key, and opens a dialog with
 * the order's lines, totals per currency, and send, copy and print actions. Names and prices come
 * from the search index, loaded through the page's site object when first needed. Once the index
 * has loaded, lines whose keys it lacks are dropped.
 */
#include "web/OrderScript.h"

namespace zorbin {
namespace {

// A stored list is kept only with version 1, and each line only with a string key not seen before
// and a whole quantity from 1 to 999. Anything else clears the storage entry. amount builds text
// from integer cents: 123456 with "," and "." gives "1,234.56", and 5 is padded to "005", giving
// "0.05". Totals are summed separately per currency and joined with " + ". Message lines holding
// Hebrew letters are prefixed with a right-to-left mark. Storage events from other tabs and pages
// restored from the history re-read the list.
constexpr char Script[] = R"js('use strict';
(function () {
  const opener = document.getElementById('order-open');
  const site = window.zorbinSite;
  const main = document.getElementById('main');
  const catalog = document.getElementById('catalog');
  if (!opener || !site || !main || !catalog) return;
  const phone = opener.dataset.phone || '';
  const email = opener.dataset.email || '';
  const title = opener.dataset.title || '';
  const group = opener.dataset.group || '';
  const decimal = opener.dataset.decimal || '.';
  const count = opener.querySelector('.count');
  const storeKey = 'zorbin-order:' + location.pathname.replace(/[^/]*$/, '');
  const most = 999;
  let lines = read(); // {key, quantity} in the order they were added
  let known = null;   // key -> {name, cents, coin} from the search index, once it is loaded
  let complete = false;
  let panel = null;

  function whole(quantity) {
    return Number.isInteger(quantity) && quantity >= 1 && quantity <= most;
  }

  function read() {
    let stored = null;
    try { stored = localStorage.getItem(storeKey); } catch (error) { return []; }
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
    } catch (error) { /* not a list: dropped below */ }
    try { localStorage.removeItem(storeKey); } catch (error) { /* nothing to drop */ }
    return [];
  }

  function save() {
    try {
      if (lines.length === 0) localStorage.removeItem(storeKey);
      else localStorage.setItem(storeKey, JSON.stringify({version: 1, lines: lines.map(function (line) { return [line.key, line.quantity]; })}));
    } catch (error) { /* storage refused or full: the list lives on in this page */ }
  }

  function lineOf(key) {
    return lines.find(function (line) { return line.key === key; });
  }

  function setQuantity(key, quantity) {
    const line = lineOf(key);
    quantity = Math.min(quantity, most);
    if (quantity > 0 && line) line.quantity = quantity;
    else if (quantity > 0) lines.push({key: key, quantity: quantity});
    else if (line) lines = lines.filter(function (other) { return other !== line; });
    save();
    refresh();
  }

  // The catalog's items as the search index has them; `entries` null when it could not be loaded:
  // then nothing is left out for not being known.
  function learn(entries) {
    known = new Map();
    complete = !!entries;
    (entries || []).forEach(function (entry) {
      known.set(entry[0], {name: entry[1], cents: typeof entry[6] === 'number' && entry[6] > 0 ? entry[6] : null, coin: entry[7] || ''});
    });
    trim();
    refresh();
  }

  function trim() {
    if (!complete) return;
    const kept = lines.filter(function (line) { return known.has(line.key); });
    if (kept.length !== lines.length) {
      lines = kept;
      save();
    }
  }

  function amount(cents) {
    let digits = String(cents).padStart(3, '0');
    const fraction = digits.slice(-2);
    digits = digits.slice(0, -2);
    let grouped = '';
    while (digits.length > 3) {
      grouped = group + digits.slice(-3) + grouped;
      digits = digits.slice(0, -3);
    }
    return digits + grouped + decimal + fraction;
  }

  function money(cents, coin) {
    return amount(cents) + (coin ? ' ' + coin : '');
  }

  // The lines with their names and amounts as the catalog has them now, and the totals.
  function summary() {
    const rows = lines.map(function (line) {
      const item = (known && known.get(line.key)) || {name: '', cents: null, coin: ''};
      return {key: line.key, quantity: line.quantity, name: item.name || line.key, cents: item.cents, coin: item.coin,
              total: item.cents === null ? null : item.cents * line.quantity};
    });
    const totals = new Map();
    rows.forEach(function (row) {
      if (row.total !== null) totals.set(row.coin, (totals.get(row.coin) || 0) + row.total);
    });
    const total = Array.from(totals, function (sum) { return money(sum[1], sum[0]); }).join(' + ');
    const unpriced = rows.some(function (row) { return row.total === null; });
    return {rows: rows, total: !total ? 'ללא מחיר' : total + (unpriced ? ' (לא כולל פריטים ללא מחיר)' : '')};
  }

  function message(sum) {
    const text = ['הזמנה: ' + title];
    sum.rows.forEach(function (row) {
      text.push(row.quantity + ' × ' + row.name + ' (' + row.key + ')' + (row.total === null ? '' : ' - ' + money(row.total, row.coin)));
    });
    text.push('סה"כ: ' + sum.total);
    return text.map(function (line) { return /[\u05d0-\u05ea]/.test(line) ? '\u200f' + line : line; });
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

  // A quantity box: a whole number from 0 to 999, 0 taking the line out; anything else puts the
  // quantity back.
  function quantityBox(key, quantity, label) {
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
      const wanted = Number(box.value);
      if (box.value.trim() === '' || !Number.isInteger(wanted) || wanted < 0) {
        const line = lineOf(key);
        box.value = line ? String(line.quantity) : '0';
        return;
      }
      setQuantity(key, wanted);
    });
    return box;
  }

  // The controls of an item on the page: "add", or once added its quantity with a step either way
  // and "remove".
  function itemControls(item) {
    const key = item.dataset.key;
    const add = item.querySelector('.add');
    if (!add) return;
    const line = lineOf(key);
    let stepper = item.querySelector('.qty');
    add.hidden = !!line;
    if (!line) {
      if (stepper) stepper.remove();
      return;
    }
    if (!stepper) {
      const name = add.querySelector('.vh') ? add.querySelector('.vh').textContent.replace(/^ - /, '') : key;
      stepper = element('span', 'qty');
      stepper.setAttribute('role', 'group');
      stepper.setAttribute('aria-label', 'כמות להזמנה: ' + name);
      const less = button('−', 'less');
      less.setAttribute('aria-label', 'הפחתת הכמות');
      const more = button('+', 'more');
      more.setAttribute('aria-label', 'הוספה לכמות');
      const remove = button('הסרה', 'remove', ' מההזמנה');
      less.addEventListener('click', function () {
        const current = lineOf(key);
        setQuantity(key, current ? current.quantity - 1 : 0);
        if (!lineOf(key)) add.focus();
      });
      more.addEventListener('click', function () {
        const current = lineOf(key);
        setQuantity(key, current ? current.quantity + 1 : 1);
      });
      remove.addEventListener('click', function () {
        setQuantity(key, 0);
        add.focus();
      });
      stepper.append(less, quantityBox(key, line.quantity, 'כמות'), more, remove);
      add.after(stepper);
    }
    const box = stepper.querySelector('.amount');
    if (document.activeElement !== box) box.value = String(line.quantity);
  }

  function makePanel() {
    const dialog = element('dialog', 'order');
    dialog.setAttribute('aria-labelledby', 'order-heading');
    const head = element('div', 'order-head');
    const heading = element('h2', '', 'ההזמנה שלי');
    heading.id = 'order-heading';
    const close = button('סגירה', 'close');
    close.addEventListener('click', function () { dialog.close(); });
    head.append(heading, close);
    const empty = element('p', 'order-empty');
    const table = element('table', 'order-lines');
    const caption = element('caption', 'vh', 'פריטי ההזמנה');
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
    const foot = element('tfoot');
    const totalRow = element('tr');
    const totalHeading = element('th', '', 'סה"כ');
    totalHeading.scope = 'row';
    totalHeading.colSpan = 3;
    const total = element('td', 'num total');
    total.colSpan = 2;
    totalRow.append(totalHeading, total);
    foot.appendChild(totalRow);
    table.append(caption, thead, body, foot);
    const send = element('div', 'send');
    const whatsApp = element('a', 'button whatsapp', 'שליחה בוואטסאפ');
    whatsApp.target = '_blank';
    whatsApp.rel = 'noopener';
    const mail = element('a', 'button mail', 'שליחה בדוא"ל');
    const copy = button('העתקה', 'copy');
    const print = button('הדפסה', 'print');
    if (phone) send.appendChild(whatsApp);
    if (email) send.appendChild(mail);
    send.append(copy, print);
    const status = element('p', 'order-status');
    status.setAttribute('role', 'status');
    dialog.append(head, empty, table, send, status);
    main.appendChild(dialog);

    copy.addEventListener('click', function () {
      site.copyText(message(summary()).join('\n'), function (copied) {
        status.textContent = copied ? 'ההזמנה הועתקה' : 'לא ניתן להעתיק';
      });
    });
    print.addEventListener('click', function () {
      // Printed as a part of the page, not above it, and alone (see the stylesheet).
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
    });
    dialog.addEventListener('close', function () { status.textContent = ''; });
    return {dialog: dialog, empty: empty, table: table, body: body, total: total, send: send, whatsApp: whatsApp, mail: mail, close: close};
  }

  function render() {
    if (!panel || !panel.dialog.open) return;
    const focused = document.activeElement;
    const focusKey = focused && panel.body.contains(focused) ? focused.dataset.key : null;
    const focusAmount = focused && focused.classList.contains('amount');
    const sum = summary();
    const waiting = lines.length > 0 && !known;
    panel.empty.hidden = lines.length > 0 && !waiting;
    panel.empty.textContent = waiting ? 'טוען…' : 'לא נבחרו פריטים.';
    panel.table.hidden = panel.send.hidden = lines.length === 0 || waiting;
    panel.body.replaceChildren();
    sum.rows.forEach(function (row) {
      const tr = element('tr');
      const name = element('td', 'name', row.name);
      name.appendChild(element('span', 'key', row.key));
      const quantity = element('td');
      quantity.appendChild(quantityBox(row.key, row.quantity, 'כמות: ' + row.name));
      const unit = element('td', 'num', row.cents === null ? '' : money(row.cents, row.coin));
      const total = element('td', 'num', row.total === null ? '' : money(row.total, row.coin));
      const removing = element('td');
      const remove = button('הסרה', 'remove', ': ' + row.name);
      remove.dataset.key = row.key;
      remove.addEventListener('click', function () { setQuantity(row.key, 0); });
      removing.appendChild(remove);
      tr.append(name, quantity, unit, total, removing);
      panel.body.appendChild(tr);
    });
    panel.total.textContent = sum.total;
    const text = message(sum);
    panel.whatsApp.href = 'https://wa.me/' + phone + '?text=' + encodeURIComponent(text.join('\n'));
    panel.mail.href = 'mailto:' + encodeURIComponent(email).replace(/%40/g, '@') + '?subject=' +
      encodeURIComponent('הזמנה: ' + title) + '&body=' + encodeURIComponent(text.join('\r\n'));
    if (focusKey !== null && focusKey !== undefined) {
      const same = panel.body.querySelector((focusAmount ? '.amount' : '.remove') + '[data-key="' + CSS.escape(focusKey) + '"]');
      (same || panel.body.querySelector('.remove') || panel.close).focus();
    }
  }

  function refresh() {
    count.textContent = String(lines.length);
    catalog.querySelectorAll('article[data-key]').forEach(itemControls);
    render();
  }

  catalog.addEventListener('click', function (event) {
    const add = event.target.closest('.add');
    if (!add) return;
    const item = add.closest('article');
    setQuantity(item.dataset.key, 1);
    const box = item.querySelector('.qty .amount');
    if (box) box.focus();
  });
  opener.addEventListener('click', function () {
    if (!panel) panel = makePanel();
    panel.dialog.showModal();
    if (!known) site.loadIndex(learn);
    render();
  });
  // Another tab or page of the catalog changed the list, or this page came back from the history.
  window.addEventListener('storage', function (event) {
    if (event.key !== storeKey) return;
    lines = read();
    trim();
    refresh();
  });
  window.addEventListener('pageshow', function (event) {
    if (!event.persisted) return;
    lines = read();
    trim();
    refresh();
  });
  // The page comes with every item's "add" and a count of 0: only a list kept from before changes it.
  if (lines.length > 0) {
    refresh();
    site.loadIndex(learn);
  }
})();
)js";

} // namespace

// Returns the whole script as a view of the static array; the array lives for the whole program,
// so the view never dangles.
QByteArrayView orderScript()
{
    return Script;
}

} // namespace zorbin
