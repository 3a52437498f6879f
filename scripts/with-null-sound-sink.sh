#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command beside a private PulseAudio server whose only sink is a null sink: a sound
# output that keeps real time and provides the clock, as a desktop's does, on a machine
# without a sound card. The server is ended when the command is.
#   scripts/with-null-sound-sink.sh COMMAND [ARG]...
set -euo pipefail
command -v pulseaudio >/dev/null || { echo "with-null-sound-sink: pulseaudio is not installed" >&2; exit 1; }
runtime=$(mktemp -d /tmp/rovana-pulse.XXXXXX)
chmod 700 "$runtime"
socket="$runtime/native"
# As root the server warns that it is meant for a user session; it runs all the same.
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  --load="module-null-sink sink_name=rovana_null" \
  --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
  --log-target=file:"$runtime/log" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.05; done
[ -S "$socket" ] || { echo "with-null-sound-sink: the sound server did not start" >&2; cat "$runtime/log" >&2 || true; exit 1; }
export PULSE_SERVER="unix:$socket"
"$@"
