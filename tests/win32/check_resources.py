#!/usr/bin/python3
"""Reads the resources of a Windows Blobmere.scr back from the PE file: a GUI
executable, whose icon group IDI_ICON1 (the name Qt loads the window icon
by) holds app/Blobmere.ico's images, byte for byte, and a picture in its
smallest. What Windows reads of the version record and of each icon size is
tried by tests/win32/mingw/tst_fileinfo_win32.

    check_resources.py Blobmere.scr Blobmere.ico
"""

import struct
import sys
import unittest

import pefile

EXE = ICO = None

ENGLISH_US = 1033

# The icon's image sizes, largest first, as app/Blobmere.ico holds them.
ICON_SIZES = [256, 128, 64, 48, 32, 16]


def resource_type(pe, type_id):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            return entry.directory.entries
    return []


def languages(resource):
    return [leaf.id for leaf in resource.directory.entries]


def resource_data(pe, resource):
    leaf = resource.directory.entries[0].data.struct
    return pe.get_data(leaf.OffsetToData, leaf.Size)


def read_ico(path):
    """[(width, height, bit count, image bytes)] in the file's order."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon file"
    images = []
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        images.append((w or 256, h or 256, bits, data[offset:offset + size]))
    return images


class Executable(unittest.TestCase):
    # The version record's fields, as Windows reads them, are tried by
    # tests/win32/mingw/tst_fileinfo_win32 through GetFileVersionInfo.
    def test_gui_executable(self):
        pe = pefile.PE(EXE)
        self.assertEqual(pe.OPTIONAL_HEADER.Subsystem,
                         pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])


class IconGroup(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)
        groups = resource_type(cls.pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
        cls.groups = groups
        cls.icons = {r.id: r for r in resource_type(cls.pe, pefile.RESOURCE_TYPE["RT_ICON"])}
        cls.entries = []
        cls.header = None
        if len(groups) == 1:
            data = resource_data(cls.pe, groups[0])
            reserved, kind, count = struct.unpack_from("<HHH", data, 0)
            cls.header = (reserved, kind, count)
            for i in range(count):
                cls.entries.append(struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i))

    def test_one_group_named_idi_icon1_in_english(self):
        self.assertEqual([str(g.name) for g in self.groups], ["IDI_ICON1"])
        self.assertEqual(languages(self.groups[0]), [ENGLISH_US])

    def test_images_are_those_of_the_icon_file(self):
        ico = read_ico(ICO)
        self.assertEqual([(w, h, bits) for w, h, bits, _ in ico],
                         [(size, size, 32) for size in ICON_SIZES])
        self.assertEqual(len(self.entries), len(ico))
        for (size, _, _, image), entry in zip(ico, self.entries):
            with self.subTest(size=size):
                self.assertEqual(resource_data(self.pe, self.icons[entry[7]]), image)

    def test_smallest_image_is_a_picture(self):
        # A scene that failed to render leaves a flat square.
        data = resource_data(self.pe, self.icons[self.entries[-1][7]])
        pixels = data[40:40 + 16 * 16 * 4]
        grey = [pixels[i] + pixels[i + 1] + pixels[i + 2] for i in range(0, len(pixels), 4)]
        self.assertGreater(max(grey) - min(grey), 3 * 64)


if __name__ == "__main__":
    EXE, ICO = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
