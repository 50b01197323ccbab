#!/usr/bin/env bash
# Installs every Debian package that building, the demo and the tests need (Debian 12).
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
    libicu-dev libsqlite3-dev unixodbc unixodbc-dev
    # the accounting database: ODBC drivers, mdbtools for Jet and Access files
    libsqliteodbc odbc-postgresql tdsodbc mdbtools odbc-mdbtools
    # the demo database and its pictures
    sqlite3 imagemagick
    # tests: a PostgreSQL server behind the ODBC driver, a virtual display, a real browser, fuzzing
    postgresql xvfb xauth chromium clang clang-format libclang-rt-14-dev
    # the catalog's Hebrew fonts (David, Miriam) and a font for the settings page
    culmus fonts-dejavu-core
    # the automatic update's tests: systemd-analyze checks the systemd units it installs
    systemd
    # the Debian package (scripts/package.sh): CPack's dependency lookup, its checks, manual pages
    dpkg-dev file lintian appstream man-db
    # publishing: libssh2 for SFTP, libcurl for FTP and FTPS (OpenSSL); the test hosts: an OpenSSH
    # server, vsftpd, and the tools that make their keys and certificate; rsync, the publishing
    # benchmark's peer
    libssh2-1-dev libcurl4-openssl-dev openssh-server openssh-client vsftpd openssl rsync
    # the PDF catalog: Liberation Sans draws the pages' Arial (with its Hebrew letters); qpdf's library
    # adds the outline, links and document information; libqrencode makes the QR codes that the
    # PDF's own encoder is tested against; poppler-utils, qpdf and zbar-tools read the PDF back in
    # the tests, faketime sets the clock it is written at
    fonts-liberation2 libqpdf-dev libqrencode-dev poppler-utils qpdf zbar-tools faketime
    # scripts/check-web-quality.sh serves the demo site (python3, curl) and installs its npm tools;
    # they need Node.js 20 or later with npm, which Debian 12 does not have (its nodejs is 18)
    python3 curl
)
# scripts/check-web-lint.sh (CI) installs ESLint and Stylelint with npm, which Debian 12's nodejs
# and npm run; a newer Node.js that brings its own npm (for the web quality script) serves as well.
command -v npm >/dev/null || packages+=(nodejs npm)

run() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ "${#missing[@]}" -eq 0 ]; then
    echo "All Debian packages are installed."
    exit 0
fi
run apt-get update
run env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
