#!/usr/bin/env bash
# Plants a small demo disk on drive C: of the scratch prefix: junk that the built-in rules find
# (a temporary folder, chat caches, crash dumps, a search index) and ordinary files beside it
# that a clean must leave alone. Run again, it plants the same disk afresh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

c="$WINEPREFIX/drive_c"
user="$c/users/demo"
rm -rf "$user" "$c/ProgramData/Microsoft/Search"

plant() {  # path, size in KiB
  mkdir -p "$(dirname "$1")"
  head -c "$(( $2 * 1024 ))" /dev/urandom >"$1"
}

# Junk.
plant "$user/AppData/Local/Temp/setup-1.tmp" 2048
plant "$user/AppData/Local/Temp/安装包/解压.tmp" 900
plant "$user/Documents/WeChat Files/wxid_demo/FileStorage/Cache/图片缓存.dat" 3072
plant "$user/AppData/Roaming/Tencent/QQ/Temp/聊天图片.png" 512
plant "$user/AppData/Roaming/KuGou/CefCache/Cache/data_1" 1536
plant "$user/AppData/Local/CrashDumps/demo.exe.1234.dmp" 4096
plant "$c/ProgramData/Microsoft/Search/Data/Applications/Windows/Windows.edb" 6144

# Ordinary files that must survive a clean.
plant "$user/Documents/年度报告.docx" 300
plant "$user/Pictures/假期照片.jpg" 700
plant "$user/AppData/Roaming/Tencent/QQ/Config/settings.ini" 4
plant "$user/AppData/Local/Tempest/keep.txt" 8
plant "$user/Documents/Temp notes/草稿.txt" 2

echo "demo disk: $(find "$user" "$c/ProgramData/Microsoft/Search" -type f | wc -l) files under C:\\users\\demo and C:\\ProgramData"
