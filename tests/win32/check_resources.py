#!/usr/bin/python3
"""Reads the resources of a Windows Blobmere.scr back from the PE file: a GUI
executable, whose icon group IDI_ICON1 (the name Qt loads the window icon
by) holds app/Blobmere.ico's images, byte for byte, and a picture in its
smallest; and whose application manifest names the Windows versions it is
written for and declares its DPI awareness. What Windows reads of the version record and of each icon size is
tried by tests/win32/mingw/tst_fileinfo_win32.

    check_resources.py Blobmere.scr Blobmere.ico
"""

import struct
import sys
import unittest
import xml.etree.ElementTree as ElementTree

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


class Manifest(unittest.TestCase):
    """The manifest Windows reads when it starts the program: resource 1 of
    type RT_MANIFEST (24), CREATEPROCESS_MANIFEST_RESOURCE_ID."""

    SUPPORTED_OS = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
    }
    NAMESPACES = {
        "asm1": "urn:schemas-microsoft-com:asm.v1",
        "asm3": "urn:schemas-microsoft-com:asm.v3",
        "compat": "urn:schemas-microsoft-com:compatibility.v1",
        "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
        "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
    }

    @classmethod
    def setUpClass(cls):
        pe = pefile.PE(EXE)
        cls.manifests = [r for r in resource_type(pe, 24)]
        cls.root = None
        if len(cls.manifests) == 1 and cls.manifests[0].id == 1:
            cls.root = ElementTree.fromstring(resource_data(pe, cls.manifests[0]))

    def setUp(self):
        self.assertEqual([m.id for m in self.manifests], [1], "one manifest, resource 1")

    def find(self, path):
        return self.root.findall(path, self.NAMESPACES)

    def test_names_the_supported_windows_versions(self):
        ids = {e.get("Id").lower() for e in self.find("compat:compatibility/compat:application/compat:supportedOS")}
        self.assertEqual({self.SUPPORTED_OS.get(i, i) for i in ids}, set(self.SUPPORTED_OS.values()))

    def test_declares_per_monitor_dpi_awareness(self):
        settings = "asm3:application/asm3:windowsSettings/"
        # Windows 10 1607 and later read the first form, and take the
        # first value they know: per monitor, version 2.
        awareness = [e.text.strip() for e in self.find(settings + "ws2016:dpiAwareness")]
        self.assertEqual(len(awareness), 1)
        self.assertEqual([v.strip() for v in awareness[0].split(",")][0], "PerMonitorV2")
        # Windows 8.1 and earlier Windows 10: per monitor.
        self.assertEqual([e.text.strip() for e in self.find(settings + "ws2005:dpiAware")], ["true/pm"])

    def test_runs_with_the_users_rights(self):
        levels = self.find("asm3:trustInfo/asm3:security/asm3:requestedPrivileges/asm3:requestedExecutionLevel")
        self.assertEqual([(e.get("level"), e.get("uiAccess")) for e in levels], [("asInvoker", "false")])


if __name__ == "__main__":
    EXE, ICO = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
