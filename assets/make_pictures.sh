#!/usr/bin/env bash
# Draws the picture windows' pictures with ImageMagick: one machine and five landscapes, all
# our own drawings. Run it when a picture changes; the JPEG files it writes are kept in assets/.
set -euo pipefail
cd "$(dirname "$0")"
quality=82

# A gantry milling machine on its bed, a spindle over a workpiece.
convert -size 719x617 gradient:'#dfe7ef'-'#8fa3b5' \
  -fill '#3d4852' -draw 'rectangle 60,470 660,540' \
  -fill '#56636f' -draw 'rectangle 90,430 630,470' \
  -fill '#c9ced3' -draw 'rectangle 250,395 470,430' \
  -fill '#a8773f' -draw 'rectangle 290,360 430,395' \
  -fill '#2f6f9f' -draw 'rectangle 110,120 170,430' -draw 'rectangle 550,120 610,430' \
  -fill '#2a5f88' -draw 'rectangle 90,90 630,150' \
  -fill '#e2e6ea' -draw 'rectangle 320,150 400,270' \
  -fill '#f0b429' -draw 'rectangle 330,160 390,185' \
  -fill '#7d8791' -draw 'rectangle 345,270 375,320' \
  -fill '#b8c0c8' -draw 'polygon 352,320 368,320 360,352' \
  -fill '#1f2a33' -draw 'rectangle 60,540 110,575' -draw 'rectangle 610,540 660,575' \
  -stroke '#1f2a33' -strokewidth 3 -fill none -draw 'line 130,300 150,300' \
  -draw 'line 570,300 590,300' \
  -quality "$quality" machine.jpg

# Landscapes, 400 x 300, each stretched into its frame.
convert -size 400x300 gradient:'#7fb8e6'-'#e8f4fc' \
  -fill '#fff3b0' -draw 'circle 320,60 320,85' \
  -fill '#6b7b8c' -draw 'polygon 0,200 90,80 170,190 250,60 340,180 400,120 400,220 0,220' \
  -fill '#ffffff' -draw 'polygon 75,100 90,80 105,100 95,96 85,104' \
  -draw 'polygon 232,84 250,60 268,84 256,80 244,88' \
  -fill '#2e7fbf' -draw 'rectangle 0,210 400,300' \
  -fill '#4f9a4a' -draw 'polygon 0,200 120,215 0,235' \
  -quality "$quality" landscape_lake.jpg
convert -size 400x300 gradient:'#9fd0f0'-'#f4faff' \
  -fill '#7cb85a' -draw 'polygon 0,150 120,110 230,150 330,100 400,130 400,300 0,300' \
  -fill '#5c9a44' -draw 'polygon 0,200 150,170 260,215 400,180 400,300 0,300' \
  -fill '#3f8fd0' -draw 'polygon 170,300 200,230 215,190 230,160 240,160 232,195 230,240 250,300' \
  -quality "$quality" landscape_valley.jpg
convert -size 400x300 gradient:'#f7c67a'-'#fdebc8' \
  -fill '#ffe7a0' -draw 'circle 90,70 90,100' \
  -fill '#d99a4e' -draw 'bezier 0,190 120,140 220,230 400,170' \
  -draw 'polygon 0,190 400,170 400,300 0,300' \
  -fill '#c4823a' -draw 'bezier 0,250 150,200 260,280 400,230' \
  -draw 'polygon 0,250 400,230 400,300 0,300' \
  -quality "$quality" landscape_dunes.jpg
convert -size 400x300 gradient:'#8cc6f2'-'#eaf6ff' \
  -fill '#1f6fae' -draw 'rectangle 0,170 400,300' \
  -fill '#e8d6a8' -draw 'polygon 0,300 0,230 140,250 260,300' \
  -fill '#7b6a58' -draw 'polygon 260,300 300,140 360,120 400,130 400,300' \
  -fill '#ffffff' -draw 'line 30,200 80,200' -draw 'line 120,215 170,215' \
  -quality "$quality" landscape_coast.jpg
convert -size 400x300 gradient:'#a9d3ee'-'#f2f9ff' \
  -fill '#6fa65a' -draw 'polygon 0,180 140,140 260,175 400,150 400,300 0,300' \
  -fill '#2f5f2f' \
  -draw 'polygon 40,230 60,170 80,230' -draw 'polygon 90,240 115,160 140,240' \
  -draw 'polygon 160,235 180,180 200,235' -draw 'polygon 230,250 255,165 280,250' \
  -draw 'polygon 300,240 320,185 340,240' -draw 'polygon 350,255 375,175 400,255' \
  -fill '#4a3a2a' -draw 'rectangle 57,230 63,245' -draw 'rectangle 112,240 118,255' \
  -draw 'rectangle 252,250 258,265' -draw 'rectangle 372,255 378,270' \
  -quality "$quality" landscape_forest.jpg
