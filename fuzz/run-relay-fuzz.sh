#!/usr/bin/env bash
# Builds the relay's message-handler fuzz target with clang's libFuzzer and runs it for a bounded time.
# Usage: fuzz/run-relay-fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
seconds=${3:-20}
mkdir -p "$work/relay-corpus"
hello='\x00\x13\x00\x01\x01\x10\x00QuellmarkRelay1'
printf "$hello" > "$work/relay-corpus/hello"
printf "$hello"'\x00\x01\x00\x02' > "$work/relay-corpus/list"
printf "$hello"'\x00\x08\x00\x04\x01\x00\x00\x00\x02\x00x' > "$work/relay-corpus/wrong-password"
printf "$hello"'\x00\x10\x00\x03\x02\x00A\x08\x00B|extra\x02\x01\x00' > "$work/relay-corpus/create"
printf "$hello"'\x00\x07\x00\x04\x02\x00\x00\x00\x01\x00\x02\x03\x00\x06ab' > "$work/relay-corpus/join-and-send"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" "$src/fuzz/RelayFuzz.cpp" "$src/engine/relay/RelayServer.cpp" "$src/engine/net/NetCodec.cpp" \
  "$src/engine/net/Enet.cpp" "$src/engine/core/Debug.cpp" "$src/engine/core/Utf8.cpp" -lenet -o "$work/relay_fuzz"

"$work/relay_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
  -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix="$work/relay-" "$work/relay-corpus"
