#!/usr/bin/env python3
"""Reads what the standalone program left on disk: its settings file (the processor state is stored there in JUCE's
own base-64 form) or a preset file, both holding the state as XML behind JUCE's binary header.

    standalone_state.py settings:FILE|preset:FILE QUERY...

Each query prints one line:
    param:ID            the value of the parameter ID
    count:XPATH         how many elements of the state match XPATH (ElementTree syntax)
    attr:XPATH@NAME     attribute NAME of the first element matching XPATH (empty when there is none)
    device:NAME         attribute NAME of the settings file's audio device setup
    dump                the state as XML
"""
import struct
import sys
import xml.etree.ElementTree as ET

# MemoryBlock::toBase64Encoding: "<size>.<chars>", six bits per character, least significant bit first.
TABLE = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
XML_MAGIC = 0x21324356


def from_juce_base64(text):
    size_text, _, chars = text.partition(".")
    size = int(size_text)
    out = bytearray(size)
    bit = 0
    for ch in chars:
        value = TABLE.index(ch)
        for b in range(6):
            if value >> b & 1:
                index, shift = divmod(bit + b, 8)
                if index < size:
                    out[index] |= 1 << shift
        bit += 6
    return bytes(out)


def xml_from_binary(data):
    magic, size = struct.unpack("<II", data[:8])
    if magic != XML_MAGIC:
        raise SystemExit("not a JUCE binary XML block")
    return ET.fromstring(data[8:8 + size].rstrip(b"\0").decode("utf-8"))


def main():
    kind, _, path = sys.argv[1].partition(":")
    settings = None
    if kind == "settings":
        settings = ET.parse(path).getroot()
        values = {e.get("name"): e for e in settings.iter("VALUE")}
        if "filterState" not in values:
            raise SystemExit("no processor state in " + path)
        state = xml_from_binary(from_juce_base64(values["filterState"].get("val")))
    elif kind == "preset":
        with open(path, "rb") as f:
            state = xml_from_binary(f.read())
    else:
        raise SystemExit(__doc__)

    for query in sys.argv[2:]:
        what, _, arg = query.partition(":")
        if what == "param":
            element = state.find(".//PARAM[@id='%s']" % arg)
            print("" if element is None else element.get("value"))
        elif what == "count":
            print(len(state.findall(arg)))
        elif what == "attr":
            xpath, _, name = arg.rpartition("@")
            element = state.find(xpath)
            print("" if element is None else element.get(name, ""))
        elif what == "device":
            device = settings.find(".//VALUE[@name='audioSetup']/DEVICESETUP") if settings is not None else None
            print("" if device is None else device.get(arg, ""))
        elif what == "dump":
            print(ET.tostring(state, encoding="unicode"))
        else:
            raise SystemExit("unknown query " + query)


if __name__ == "__main__":
    main()
