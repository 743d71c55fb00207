#!/usr/bin/python3
"""Reads a Windows program's header and import table (PE32 and PE32+) with pefile, so that the
checks do not depend on how one version of objdump lays out its text.

Usage: pe_file.py header FILE    the header's fields that the checks read, one "name<TAB>value" a line
       pe_file.py dlls FILE      the DLLs it imports from, one a line, in the table's order
       pe_file.py imports FILE   each import as "DLL<TAB>function", or "DLL<TAB>#ordinal", in the table's order
"""
import sys

import pefile

# The names that GNU tools give these formats.
FORMATS = {(0x10b, 0x014c): "pei-i386", (0x20b, 0x8664): "pei-x86-64"}
SUBSYSTEMS = {1: "native", 2: "Windows GUI", 3: "Windows CUI"}


def header(pe):
    optional = pe.OPTIONAL_HEADER
    machine = pe.FILE_HEADER.Machine
    kind = "PE32+" if optional.Magic == 0x20b else "PE32"
    print(f"Format\t{FORMATS.get((optional.Magic, machine), f'{kind} for machine 0x{machine:04x}')}")
    print(f"TimeDateStamp\t{pe.FILE_HEADER.TimeDateStamp}")
    for field in ("MajorOperatingSystemVersion", "MinorOperatingSystemVersion",
                  "MajorSubsystemVersion", "MinorSubsystemVersion"):
        print(f"{field.replace('Operating', 'O')}\t{getattr(optional, field)}")
    print(f"Subsystem\t{optional.Subsystem:08x}\t({SUBSYSTEMS.get(optional.Subsystem, 'other')})")


def import_table(pe):
    """The import table's entries, or an error where the header names a table the file lacks."""
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]]
    if directory.VirtualAddress == 0:
        return []
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    entries = getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
    # pefile reads what it can and notes the rest: a table cut off or outside the file is damage.
    damage = [warning for warning in pe.get_warnings() if "import" in warning.lower() or "beyond" in warning.lower()]
    if not entries or damage:
        raise pefile.PEFormatError(f"the import table at 0x{directory.VirtualAddress:x} cannot be read"
                                   + (f": {damage[0]}" if damage else ""))
    return entries


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("header", "dlls", "imports"):
        sys.exit(f"usage: {sys.argv[0]} header|dlls|imports FILE")
    mode, path = sys.argv[1:]
    try:
        pe = pefile.PE(path, fast_load=True)
        if mode == "header":
            header(pe)
            return
        for entry in import_table(pe):
            dll = entry.dll.decode("ascii")
            if mode == "dlls":
                print(dll)
                continue
            for imported in entry.imports:
                print(f"{dll}\t{imported.name.decode('ascii')}" if imported.name else f"{dll}\t#{imported.ordinal}")
    except (OSError, pefile.PEFormatError) as error:
        sys.exit(f"{path}: {getattr(error, 'value', error)}")


main()
