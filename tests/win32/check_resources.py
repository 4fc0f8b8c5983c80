#!/usr/bin/python3
"""Reads the resources of a Windows Blobmere.scr back from the PE file: the
version record field by field, and the icon group IDI_ICON1 image by image,
against app/Blobmere.ico that it was made from.

    check_resources.py Blobmere.scr Blobmere.ico VERSION

VERSION is the project's, four numbers (CMake's PROJECT_VERSION).
"""

import struct
import sys
import unittest

import pefile

EXE = ICO = VERSION = None

ENGLISH_US = 1033
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

# size, stored as
ICON_IMAGES = [
    (256, "png"),
    (128, "bmp"),
    (64, "bmp"),
    (48, "bmp"),
    (32, "bmp"),
    (16, "bmp"),
]

FIXED_INFO = {
    "Signature": 0xFEEF04BD,
    # The version's four numbers, two to a 32-bit word, filled in by main.
    "FileVersionMS": None, "FileVersionLS": None,
    "ProductVersionMS": None, "ProductVersionLS": None,
    "FileFlagsMask": 0x3F,
    "FileFlags": 0,
    "FileOS": 0x4,          # 32-bit Windows
    "FileType": 0x1,        # application
    "FileSubtype": 0,
}

STRINGS = {
    "CompanyName": "",
    "FileDescription": "",
    "FileVersion": None,
    "LegalCopyright": "",
    "OriginalFilename": "Blobmere.scr",
    "ProductName": "Blobmere",
    "ProductVersion": None,
}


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


class VersionRecord(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)

    def test_gui_executable(self):
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem,
                         pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

    def test_one_record_in_english(self):
        records = resource_type(self.pe, pefile.RESOURCE_TYPE["RT_VERSION"])
        self.assertEqual([r.id for r in records], [1])
        self.assertEqual(languages(records[0]), [ENGLISH_US])

    def test_fixed_info(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        for field, expected in FIXED_INFO.items():
            with self.subTest(field=field):
                self.assertEqual(getattr(fixed, field), expected)

    def file_info(self, key):
        return [block for block in self.pe.FileInfo[0] if block.Key == key]

    def test_string_table(self):
        (block,) = self.file_info(b"StringFileInfo")
        self.assertEqual([t.LangID for t in block.StringTable], [b"040904b0"])
        table = {k.decode(): v.decode() for k, v in block.StringTable[0].entries.items()}
        for field, expected in STRINGS.items():
            with self.subTest(field=field):
                self.assertIn(field, table)  # present even when empty
                self.assertEqual(table[field], expected)
        self.assertEqual(sorted(table), sorted(STRINGS))

    def test_translation(self):
        (block,) = self.file_info(b"VarFileInfo")
        self.assertEqual([var.entry for var in block.Var], [{b"Translation": "0x0409 0x04b0"}])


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

    def test_six_images_in_order(self):
        self.assertEqual(self.header, (0, 1, len(ICON_IMAGES)))
        self.assertEqual([e[0] or 256 for e in self.entries], [s for s, _ in ICON_IMAGES])

    def test_images(self):
        for (size, storage), entry in zip(ICON_IMAGES, self.entries):
            width, height, colours, _, planes, bits, length, icon_id = entry
            with self.subTest(size=size):
                self.assertEqual((width or 256, height or 256), (size, size))
                self.assertEqual((colours, planes, bits), (0, 1, 32))
                icon = self.icons[icon_id]
                self.assertEqual(languages(icon), [ENGLISH_US])
                data = resource_data(self.pe, icon)
                self.assertEqual(len(data), length)
                if storage == "png":
                    self.check_png(data, size)
                else:
                    self.check_bitmap(data, size)

    def check_png(self, data, size):
        self.assertEqual(data[:8], PNG_SIGNATURE)
        self.assertEqual(data[12:16], b"IHDR")
        width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
        self.assertEqual((width, height), (size, size))
        self.assertEqual((depth, colour_type), (8, 6))  # 8-bit RGBA: 32 bits a pixel

    def check_bitmap(self, data, size):
        (header_size, width, height, planes, bits, compression) = struct.unpack_from("<IiiHHI", data, 0)
        self.assertEqual(header_size, 40)  # BITMAPINFOHEADER
        self.assertEqual((width, height), (size, 2 * size))  # colour rows, then the mask
        self.assertEqual((planes, bits, compression), (1, 32, 0))  # BI_RGB: uncompressed
        mask_stride = (size + 31) // 32 * 4
        self.assertEqual(len(data), 40 + size * size * 4 + size * mask_stride)

    def test_images_are_those_of_the_icon_file(self):
        ico = read_ico(ICO)
        self.assertEqual([(w, h, bits) for w, h, bits, _ in ico],
                         [(size, size, 32) for size, _ in ICON_IMAGES])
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
    EXE, ICO, VERSION = sys.argv[1], sys.argv[2], sys.argv[3]
    parts = [int(part) for part in VERSION.split(".")]
    for kind in ("File", "Product"):
        FIXED_INFO[kind + "VersionMS"] = parts[0] << 16 | parts[1]
        FIXED_INFO[kind + "VersionLS"] = parts[2] << 16 | parts[3]
        STRINGS[kind + "Version"] = VERSION
    unittest.main(argv=sys.argv[:1], verbosity=2)
