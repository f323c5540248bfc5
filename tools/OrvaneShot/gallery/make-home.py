#!/usr/bin/env python3
"""Makes the gallery's sandbox folder: pictures (written here as PNG from smooth colour fields), a
photo, a second photo and a PDF copied in from the paths given, a text file, a mail message, a few
copies of equal contents and four desktop entries the Open With menu offers.
  python3 make-home.py FOLDER PHOTO.jpg PHOTO2.jpeg DOCUMENT.pdf"""
import argparse, math, os, shutil

from drawn_png import clamp, png

def sunset(x, y):
    sun = math.exp(-((x - 0.62) ** 2 + (y - 0.55) ** 2) * 40)
    sea = 1 if y > 0.62 + 0.02 * math.sin(x * 40) else 0
    r = 250 - 120 * y + 60 * sun - 150 * sea
    g = 120 + 60 * (1 - y) + 90 * sun - 40 * sea
    b = 90 + 120 * y - 40 * sun + 60 * sea
    return (clamp(r), clamp(g), clamp(b))

def forest(x, y):
    hill = 0.55 + 0.12 * math.sin(x * 9) + 0.05 * math.sin(x * 23)
    if y < hill:
        return (clamp(150 + 80 * y), clamp(200 + 40 * y), 250)
    shade = 0.6 + 0.4 * math.sin(x * 60 + y * 30) ** 2
    return (clamp(30 * shade), clamp(120 * shade + 40 * y), clamp(50 * shade))

def waves(x, y):
    v = math.sin(x * 12 + math.sin(y * 8) * 2) * 0.5 + 0.5
    return (clamp(20 + 40 * v), clamp(90 + 100 * v), clamp(160 + 90 * v))

def dunes(x, y):
    v = math.sin(x * 6 + y * 14) * 0.5 + 0.5
    return (clamp(200 + 50 * v), clamp(150 + 60 * v), clamp(90 + 40 * v))

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument('folder', help='the sandbox folder to fill (made when missing)')
parser.add_argument('photo', help='the photo copied to Pictures/Board.jpg')
parser.add_argument('photo2', help='the photo copied to Downloads/Circuit.jpeg')
parser.add_argument('document', help='the PDF copied to Documents/Shared MIME Info.pdf')
arguments = parser.parse_args()
root = arguments.folder
for folder in ['Pictures', 'Documents', 'Downloads', 'Movies']:
    os.makedirs(os.path.join(root, folder), exist_ok=True)
png(os.path.join(root, 'Pictures/Sunset over the bay.png'), 480, 320, sunset)
png(os.path.join(root, 'Pictures/Forest walk.png'), 320, 480, forest)
png(os.path.join(root, 'Pictures/Waves.png'), 400, 400, waves)
png(os.path.join(root, 'Downloads/Dunes.png'), 480, 300, dunes)
for source, name in [(arguments.photo, 'Pictures/Board.jpg'), (arguments.photo2, 'Downloads/Circuit.jpeg'),
                     (arguments.document, 'Documents/Shared MIME Info.pdf')]:
    shutil.copy(source, os.path.join(root, name))
# Copies of equal contents for the duplicates card.
for source, name in [('Pictures/Waves.png', 'Downloads/Waves.png'), ('Pictures/Waves.png', 'Movies/Waves (1).png'),
                     ('Pictures/Board.jpg', 'Downloads/Board copy.jpg'), ('Downloads/Dunes.png', 'Pictures/Dunes copy.png')]:
    shutil.copy(os.path.join(root, source), os.path.join(root, name))
os.makedirs(os.path.join(root, 'apps'), exist_ok=True)
for name, title in [('viewer', 'Image Viewer'), ('gimp', 'GNU Image Manipulation Program'), ('inkscape', 'Inkscape'),
                    ('krita', 'Krita')]:
    open(os.path.join(root, 'apps', name + '.desktop'), 'w').write(
        '[Desktop Entry]\nType=Application\nName=' + title + '\nExec=true %f\n')
open(os.path.join(root, 'Documents/Notes.txt'), 'w').write('Groceries\n- apples\n- bread\n')
shutil.copy(os.path.join(root, 'Documents/Notes.txt'), os.path.join(root, 'Downloads/Notes.txt'))
open(os.path.join(root, 'Documents/Trip plan.eml'), 'w').write(
    'To: =?UTF-8?Q?J=C3=BCrgen?= <jurgen@example.org>\r\nSubject: Trip plan for March\r\n'
    'Content-Type: multipart/mixed; boundary="b"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n'
    'Hi Jurgen,\r\n\r\nhere is the plan for the trip: we leave on Friday at nine and are back on Sunday '
    'evening. The tickets are attached.\r\n\r\nSee you soon,\r\nAnn\r\n'
    '--b\r\nContent-Type: application/pdf; name="tickets.pdf"\r\nContent-Disposition: attachment\r\n\r\nx\r\n'
    '--b\r\nContent-Type: image/jpeg\r\nContent-Disposition: attachment; filename="map.jpg"\r\n\r\ny\r\n--b--\r\n')
