#!/usr/bin/env bash
# Draws the setup program's welcome picture, window icon and button glyphs and
# writes its licence agreement. The outputs are committed next to this script,
# so the build needs neither ImageMagick nor fonts; run it again after changing
# anything here. Needs ImageMagick 6, OptiPNG, Python 3 and the DejaVu core
# fonts. Running it twice gives the same bytes: no time stamps or other
# metadata go into the files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No ImageMagick metadata (dates, software tags) in the outputs.
strip=(-strip +set date:create +set date:modify -define png:exclude-chunks=date,time)

# The glyph convention of the window toolkit: the lower-left pixel's colour is
# transparent. Nothing drawn on a glyph may use it.
key='#FF00FF'

sans=DejaVu-Sans
sansBold=DejaVu-Sans-Bold
monoBold=DejaVu-Sans-Mono-Bold

# --- Welcome picture: 212 x 312, shown unscaled beside the sky-blue window ----

# Drawn once, at twice the size it is shown at 100 % (424 x 624): the program
# halves it there and scales it less above, so every screen gets it from a
# sharper source than its own. Every place, size and stroke below is in pixels
# at 1 and multiplied by the scale. Colour at half resolution and quality 80:
# halved, that is full colour at 100 %, and the file costs about what the
# picture drawn at 1 and quality 92 did (26 KB against 22 KB), where the 2x
# picture at that quality weighed 50 KB more.
welcome() {
    local s=$1 out=$2
    local w=$((212 * s)) h=$((312 * s))
    # The panel's housing; its shadow and keypad are placed from it.
    local hx0=38 hy0=58 hx1=174 hy1=240
    local keys=(1 2 3 4 5 6 7 8 9 '*' 0 '#')
    local keyDraw=() keyText=() i col row kx ky
    for i in "${!keys[@]}"; do
        col=$((i % 3)) row=$((i / 3))
        kx=$((53 + col * 38)) ky=$((146 + row * 23))
        keyDraw+=(-draw "roundrectangle $((kx * s)),$((ky * s)) $(((kx + 30) * s)),$(((ky + 17) * s)) $((3 * s)),$((3 * s))")
        # Centre-gravity offsets from the picture's centre (106,156).
        keyText+=(-annotate "$(printf '%+d%+d' $(((kx + 15 - 106) * s)) $(((ky + 9 - 156) * s)))" "${keys[$i]}")
    done
    local r=$((12 * s)) sx0=$(((hx0 + 3) * s)) sy0=$(((hy0 + 5) * s)) sx1=$(((hx1 + 3) * s)) sy1=$(((hy1 + 5) * s))

    convert -size ${w}x${h} gradient:'#C4DCF6-#3F70B8' \
        \( -size ${w}x${h} xc:none -fill none -stroke 'rgba(255,255,255,0.22)' -strokewidth $((3 * s)) \
           -draw "circle $w,0 $w,$((70 * s))" -draw "circle $w,0 $w,$((100 * s))" -draw "circle $w,0 $w,$((130 * s))" \) \
        -composite \
        \( -size ${w}x${h} xc:none -fill 'rgba(10,30,70,0.55)' \
           -draw "roundrectangle $sx0,$sy0 $sx1,$sy1 $r,$r" -blur 0x$((4 * s)) \) \
        -composite \
        \( -size $(((hx1 - hx0) * s + 1))x$(((hy1 - hy0) * s + 1)) gradient:'#FFFFFF-#D5E2F1' \
           \( +clone -fill black -colorize 100 -fill white \
              -draw "roundrectangle 0,0 $(((hx1 - hx0) * s)),$(((hy1 - hy0) * s)) $r,$r" \) \
           -alpha off -compose copy_opacity -composite \) \
        -compose over -geometry +$((hx0 * s))+$((hy0 * s)) -composite \
        -fill none -stroke '#24467C' -strokewidth "$(echo "1.5 * $s" | bc)" \
        -draw "roundrectangle $((hx0 * s)),$((hy0 * s)) $((hx1 * s)),$((hy1 * s)) $r,$r" \
        -stroke none -fill '#24467C' -font "$sansBold" -pointsize $((11 * s)) -gravity north \
        -annotate +0+$((66 * s)) 'ORBANT' \
        -gravity northwest -fill '#173866' -stroke '#0C2245' -strokewidth $s \
        -draw "roundrectangle $((50 * s)),$((84 * s)) $((162 * s)),$((110 * s)) $((3 * s)),$((3 * s))" \
        -stroke none -fill '#8FDCFF' -font "$monoBold" -pointsize $((10 * s)) -gravity north \
        -annotate +0+$((90 * s)) 'SYSTEM KLAR' \
        -gravity northwest -stroke '#1E5A1E' -strokewidth "$(echo "0.8 * $s" | bc)" \
        -fill '#42D042' -draw "circle $((66 * s)),$((126 * s)) $((66 * s)),$((122 * s))" \
        -fill '#F2B233' -draw "circle $((106 * s)),$((126 * s)) $((106 * s)),$((122 * s))" -stroke '#6A1E1E' \
        -fill '#B03A3A' -draw "circle $((146 * s)),$((126 * s)) $((146 * s)),$((122 * s))" \
        -stroke '#6F8FB8' -strokewidth $s -fill '#E9F1FA' "${keyDraw[@]}" \
        -stroke none -fill '#1C3F73' -font "$sansBold" -pointsize $((10 * s)) -gravity center "${keyText[@]}" \
        -gravity north -fill '#0B2E6B' -font "$sansBold" -pointsize $((25 * s)) -annotate +0+$((14 * s)) 'Morvik' \
        -fill 'rgba(8,24,60,0.5)' -pointsize $((30 * s)) -annotate +$s+$((251 * s)) 'Tarvo' \
        -fill white -annotate +0+$((250 * s)) 'Tarvo' \
        -font "$sans" -pointsize $((9 * s)) -annotate +0+$((289 * s)) 'servicesoftware' \
        "${strip[@]}" -type TrueColor -sampling-factor 2x2 -interlace none -quality 80 \
        "$out"
}

# --- Window icon: a blue shield carrying a keypad ---------------------------

# The emblem is drawn at 256 pixels and scaled for 48 and 32; at 16 pixels
# scaling leaves a blur, so that size is drawn pixel by pixel.
emblem256() {
    local keysDraw=() r c
    for r in 0 1 2; do for c in 0 1 2; do
        keysDraw+=(-draw "roundrectangle $((94 + c * 24)),$((110 + r * 24)) $((114 + c * 24)),$((126 + r * 24)) 4,4")
    done; done
    convert -size 256x256 xc:none \
        -fill '#1F4E96' -stroke '#0B2E6B' -strokewidth 10 \
        -draw "path 'M 128,14 L 228,48 L 228,124 C 228,184 184,222 128,244 C 72,222 28,184 28,124 L 28,48 Z'" \
        -fill '#A6CAF0' -stroke none \
        -draw "path 'M 128,38 L 206,64 L 206,124 C 206,172 172,202 128,220 C 84,202 50,172 50,124 L 50,64 Z'" \
        -fill '#FFFFFF' -stroke '#0B2E6B' -strokewidth 6 \
        -draw "roundrectangle 80,66 176,186 12,12" \
        -fill '#0B2E6B' -stroke none -draw "roundrectangle 92,78 164,98 4,4" \
        -fill '#3F70B8' "${keysDraw[@]}" \
        -depth 8 "$1"
}

emblem16() {
    cat >"$work/emblem16.xpm" <<'XPM'
/* XPM */
static char *emblem16[] = {
"16 16 6 1",
". c None",
"N c #0B2E6B",
"B c #1F4E96",
"S c #A6CAF0",
"W c #FFFFFF",
"K c #3F70B8",
"................",
"......NNNN......",
"....NNBBBBNN....",
"..NNBBBBBBBBNN..",
"..NBBSSSSSSBBN..",
"..NBSWWWWWWSBN..",
"..NBSWNNNNWSBN..",
"..NBSWWWWWWSBN..",
"..NBSWKWWKWSBN..",
"..NBSWWWWWWSBN..",
"..NBSWKWWKWSBN..",
"..NBSWWWWWWSBN..",
"...NBSSSSSSBN...",
"....NBBSSBBN....",
".....NNBBNN.....",
".......NN......."
};
XPM
    convert "$work/emblem16.xpm" -depth 8 "$1"
}

# Every image is stored as 32-bit RGBA PNG (Windows reads PNG icon images from
# Vista on, and expects that format), squeezed losslessly but never reduced to
# a palette: half the bytes, the same pixels. ImageMagick writes PNG only for the 256-pixel image, so the
# icon file is put together here.
icon() {
    emblem256 "$work/icon-256.png"
    convert "$work/icon-256.png" -filter Lanczos -resize 48x48 -depth 8 "$work/icon-48.png"
    convert "$work/icon-256.png" -filter Lanczos -resize 32x32 -depth 8 "$work/icon-32.png"
    emblem16 "$work/icon-16.png"
    local size
    for size in 256 48 32 16; do
        convert "$work/icon-$size.png" "${strip[@]}" -define png:color-type=6 -depth 8 "$work/entry-$size.png"
        optipng -quiet -o7 -nx -strip all "$work/entry-$size.png"
    done
    python3 - "$here/setup.ico" "$work"/entry-{256,48,32,16}.png <<'PY'
import struct, sys
images = [open(name, "rb").read() for name in sys.argv[2:]]
offset = 6 + 16 * len(images)
out = struct.pack("<HHH", 0, 1, len(images))
for data in images:
    width, height = struct.unpack(">II", data[16:24])
    out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
open(sys.argv[1], "wb").write(out + b"".join(images))
PY
}

# --- Button glyphs: 16 x 16 design pixels, drawn at 32 x 32 ------------------

# Drawn once at twice the size they are shown at 100 %, like the welcome
# picture; the program scales them to the screen once, turning the key
# colour's edge into soft edges, so they stay crisp from 100 to 200 %. Drawn
# without anti-aliasing, in a few flat colours on the transparent key colour,
# so nothing but the key is transparent and a 4-bit bitmap holds them
# exactly. Every place and width below is in pixels of the 32 x 32 source.
glyph_draw() {
    local out=$1
    shift
    convert -size 32x32 xc:"$key" +antialias "$@" "$out"
}

# Writes a 4-bit BMP (a glyph has fewer than 16 colours) with the glyph's
# normal look and, when asked, its disabled look beside it (the two-state
# layout: normal left, disabled right). The disabled look is the usual etched
# one: the shape in button shadow grey over a white copy moved one design pixel
# (two source pixels) down and right.
glyph_bmp() {
    local name=$1 states=$2
    if [ "$states" -eq 1 ]; then
        convert "$work/$name-normal.png" -type Palette -alpha off "${strip[@]}" "BMP3:$here/$name.bmp"
        return
    fi
    convert "$work/$name-normal.png" -fill white +opaque "$key" -fill black -opaque "$key" \
        "$work/$name-mask.png"
    convert -size 32x32 xc:white "$work/$name-mask.png" -alpha off -compose copy_opacity -composite \
        "$work/$name-white.png"
    convert -size 32x32 xc:'#808080' "$work/$name-mask.png" -alpha off -compose copy_opacity -composite \
        "$work/$name-grey.png"
    convert -size 32x32 xc:"$key" +antialias \
        "$work/$name-white.png" -geometry +2+2 -composite \
        "$work/$name-grey.png" -geometry +0+0 -composite \
        "$work/$name-disabled.png"
    convert "$work/$name-normal.png" "$work/$name-disabled.png" +append \
        -type Palette -alpha off "${strip[@]}" "BMP3:$here/$name.bmp"
}

glyphs() {
    # Next: a green arrow pointing right, lit along the top of its shaft.
    glyph_draw "$work/next-normal.png" \
        -fill '#10A010' -stroke '#005A00' -strokewidth 2 \
        -draw 'polygon 5,12 16,12 16,4 28,16 16,28 16,20 5,20' \
        -stroke '#70E070' -draw 'line 7,14 17,14'
    glyph_bmp next 1

    # Cancel: a red cross with a dark edge below it.
    glyph_draw "$work/cancel-normal.png" -fill none -strokewidth 5 \
        -stroke '#880000' -draw 'line 8,8 25,25' -draw 'line 25,6 8,25' \
        -stroke '#D01818' -draw 'line 7,6 24,23' -draw 'line 24,5 7,22'
    glyph_bmp cancel 2

    # OK: a green tick with a dark edge below it.
    glyph_draw "$work/ok-normal.png" -fill none -strokewidth 5 \
        -stroke '#005A00' -draw 'stroke-linecap round stroke-linejoin round polyline 5,17 12,25 27,9' \
        -stroke '#10A010' -draw 'stroke-linecap round stroke-linejoin round polyline 5,15 12,23 27,7'
    glyph_bmp ok 2

    # No: a red ring with a bar across it.
    glyph_draw "$work/no-normal.png" -fill none -strokewidth 4 \
        -stroke '#D01818' -draw 'circle 16,16 16,4' -draw 'line 8,8 24,24'
    glyph_bmp no 2
}

# --- Licence agreement ------------------------------------------------------

# Shown in a read-only memo with a 12-pixel fixed-pitch font and a vertical
# scroll bar, 476 pixels wide: about 64 characters fit on a line, so lines are
# wrapped at 62. One clause per paragraph below; continuation lines get three
# spaces. Stored in code page 1252 with CR LF, as the memo takes it.
licence() {
    local width=62 title='LICENSAFTALE'
    {
        printf '%*s%s\n\n' $(((width - ${#title}) / 2)) '' "$title"
        cat <<'TEXT'
1) Morvik (herefter "producenten") giver dig (herefter "licenstageren") en ikke-eksklusiv ret til at bruge servicesoftwaren Tarvo (herefter "softwaren") sammen med producentens ORBANT-alarmcentraler.
2) Licensen er knyttet til ejendomsretten til alarmcentralen og kan kun overdrages sammen med den. Når alarmcentralen skifter ejer, overgår licensen til den nye ejer, og den hidtidige licenstager mister retten til at bruge softwaren.
3) Producenten kan udgive opdateringer og nye versioner af softwaren, men er ikke forpligtet til det. Enhver opdatering, som licenstageren modtager, er omfattet af denne aftale, medmindre andet er aftalt skriftligt.
4) Softwaren må kun bruges i objektkodeform. Licenstageren må ikke foretage reverse engineering af softwaren, dekompilere eller disassemblere den, fjerne eller ændre meddelelser om ophavsret, varemærker eller andre rettigheder, fremstille afledte værker på grundlag af softwaren eller distribuere, udleje, udlåne eller på anden måde stille softwaren til rådighed for andre.
5) Hjælpematerialet, der følger med softwaren, må kun bruges i forbindelse med softwaren. Det må kopieres til licenstagerens eget brug, men må ikke ændres eller udgives.
6) Softwaren leveres, som den er, uden garanti af nogen art, hverken udtrykkelig eller underforstået, herunder for salgbarhed eller egnethed til et bestemt formål. Producenten er, i det omfang ufravigelig lovgivning tillader det, ikke ansvarlig for direkte eller indirekte tab, herunder driftstab, avancetab og tab af data, der skyldes brugen af softwaren eller at den ikke kan bruges.
7) Ved denne aftale overgår ingen ejendomsret eller andre rettigheder til softwaren, herunder ophavsret, patenter, varemærker og forretningshemmeligheder, til licenstageren. Licenstageren opnår alene den brugsret, der udtrykkeligt er nævnt i aftalen.
8) Producenten bevarer ejendomsretten til softwaren og til alle kopier af den, uanset i hvilken form og på hvilket medium de findes.
9) Licensen er ikke et salg af softwaren eller af nogen kopi af den.
10) Licenstageren skal træffe rimelige foranstaltninger for at forhindre, at softwaren bruges eller kopieres i strid med denne aftale, og skal straks underrette producenten, hvis licenstageren får kendskab til en krænkelse af producentens rettigheder.
11) Ved at installere softwaren bekræfter licenstageren at have læst og forstået denne aftale og accepterer at være bundet af dens vilkår. Accepterer du ikke vilkårene, skal du vælge "Acceptere ikke" og afbryde installationen.
TEXT
    } | iconv -f UTF-8 -t CP1252 |
        LC_ALL=C awk -v width="$width" '
            # Greedy wrap of each clause; the title and blank lines pass as they are.
            !/^[0-9]+\) / { print; next }
            {
                line = ""; indent = ""
                for (i = 1; i <= NF; i++) {
                    if (line != "" && length(line) + 1 + length($i) > width) {
                        print line; line = "   " $i
                    } else {
                        line = (line == "" ? $i : line " " $i)
                    }
                }
                print line
                if (!/^11\) /) print ""
            }' |
        sed 's/$/\r/' >"$here/licence.txt"
}

# --- Checks of what the program relies on ----------------------------------

fail() { echo "make-content: $*" >&2; exit 1; }

check() {
    [ "$(identify -format '%m %wx%h' "$here/welcome.jpg")" = 'JPEG 424x624' ] ||
        fail 'welcome.jpg is not a 424 x 624 JPEG'
    [ "$(identify -format '%wx%h ' "$here/setup.ico")" = '256x256 48x48 32x32 16x16 ' ] ||
        fail 'setup.ico does not hold 256, 48, 32 and 16 pixels'
    local g size
    for g in next:32x32 cancel:64x32 ok:64x32 no:64x32; do
        size=${g#*:} g=${g%%:*}
        file "$here/$g.bmp" | grep -q "Windows 3.x format, ${size/x/ x } x 4" ||
            fail "$g.bmp is not a $size 4-bit bitmap"
        [ "$(convert "$here/$g.bmp" -format '%[hex:p{0,31}]' info:)" = 'FF00FF' ] ||
            fail "$g.bmp: lower-left pixel is not the key colour"
    done
    local text
    text=$(iconv -f CP1252 -t UTF-8 "$here/licence.txt") || fail 'licence.txt is not code page 1252'
    [ "$(tr -d '\r' <"$here/licence.txt" | wc -l)" -eq "$(grep -c $'\r$' "$here/licence.txt")" ] ||
        fail 'licence.txt has a line that does not end in CR LF'
    [ "$(LC_ALL=C grep -o '^[0-9]*) ' "$here/licence.txt" | tr -d '\n')" = \
        '1) 2) 3) 4) 5) 6) 7) 8) 9) 10) 11) ' ] || fail 'licence.txt: clauses are not 1) to 11)'
    [ "$(tr -d '\r' <"$here/licence.txt" | LC_ALL=C awk 'length($0) > 64' | wc -l)" -eq 0 ] ||
        fail 'licence.txt has a line over 64 characters'
    printf '%s\n' "$text" | head -n 1 | grep -q '^ \{20,\}LICENSAFTALE'$'\r''$' ||
        fail 'licence.txt does not start with the centred title'
}

welcome 2 "$here/welcome.jpg"
icon
glyphs
licence
check
