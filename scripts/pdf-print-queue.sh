#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A private CUPS scheduler with one PDF printer, for the printing tests. It keeps its
# configuration, spool and output under one folder and listens only on a socket there, so
# the machine's own printing setup is not used; the one file it adds to /etc/cups (below)
# lives only as long as the scheduler.
#
#   scripts/pdf-print-queue.sh start DIR   starts it; prints the lines to eval for the tests:
#                                          CUPS_SERVER, ROVANA_PDF_PRINTER, ROVANA_PDF_OUTPUT
#   scripts/pdf-print-queue.sh stop DIR    ends the scheduler it started in DIR
#
# Needs root (the PDF backend runs as root) and Debian's cups and printer-driver-cups-pdf.
set -euo pipefail

action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
queue=RovanaPDF
# The PDF backend reads its settings only from /etc/cups, from a file named after the
# device's name: the scheduler's own file there is made at start and removed at stop.
backend_conf() { echo "/etc/cups/cups-pdf-$1.conf"; }

if [ "$action" = stop ]; then
  [ -f "$dir/backend-name" ] && rm -f "$(backend_conf "$(cat "$dir/backend-name")")" "$dir/backend-name"
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/cupsd.pid"
  fi
  exit 0
fi
[ "$action" = start ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

[ "$(id -u)" -eq 0 ] || { echo "pdf-print-queue: needs root" >&2; exit 1; }
[ -x /usr/sbin/cupsd ] && [ -x /usr/lib/cups/backend/cups-pdf ] || {
  echo "pdf-print-queue: cups or printer-driver-cups-pdf is not installed" >&2
  exit 1
}

"$0" stop "$dir" # one scheduler per folder, set up anew
rm -rf "$dir"/{etc,spool,cache,state}
mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state/certs,log,pdf}
chmod 0755 "$dir" "$dir/pdf"
socket="$dir/cups.sock"
cat >"$dir/etc/cups-files.conf" <<EOF
SystemGroup root
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
EOF
cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $socket
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
backend=rovana$$
echo "$backend" >"$dir/backend-name"
cat >"$(backend_conf "$backend")" <<EOF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/spool/cups-pdf
Grp root
Label 1
Log $dir/log
EOF

/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
export CUPS_SERVER=$socket
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpstat -r >/dev/null 2>&1 || { echo "pdf-print-queue: the scheduler did not start" >&2; cat "$dir/log/"* >&2; exit 1; }
# A scheduler that has just started may not take the queue at once; lpadmin's own notice
# that drivers are deprecated is shown only when the queue cannot be made.
for _ in $(seq 50); do
  lpadmin_said=$(lpadmin -p "$queue" -v "cups-pdf:/$backend" -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>&1) &&
    lpadmin -d "$queue" 2>/dev/null && break
  sleep 0.2
done
lpstat -d 2>/dev/null | grep -q "$queue" || {
  echo "pdf-print-queue: the PDF printer could not be added: $lpadmin_said" >&2
  cat "$dir/log/"* >&2
  exit 1
}
echo "export CUPS_SERVER='$socket' ROVANA_PDF_PRINTER='$queue' ROVANA_PDF_OUTPUT='$dir/pdf'"
