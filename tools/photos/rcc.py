"""Read one file out of a Qt binary resource bundle (.rcc), standard library only."""
import struct
import zlib


def read(bundle, inner):
    """Bytes of the file at path `inner` (e.g. /gcompris/src/x.webp) inside `bundle`."""
    b = open(bundle, 'rb').read()
    if b[:4] != b'qres':
        raise ValueError(f'{bundle}: not a Qt resource bundle')
    ver, tree, data, names = struct.unpack('>IIII', b[4:20])
    node = 14 if ver < 2 else 22

    def name(off):
        n, = struct.unpack('>H', b[names + off:names + off + 2])
        return b[names + off + 6:names + off + 6 + 2 * n].decode('utf-16-be')

    parts = [p for p in inner.split('/') if p]
    idx = 0
    for depth, want in enumerate(parts):
        p = tree + idx * node
        _, flags = struct.unpack('>IH', b[p:p + 6])
        if not flags & 2:
            raise KeyError(inner)
        count, first = struct.unpack('>II', b[p + 6:p + 14])
        for i in range(count):
            q = tree + (first + i) * node
            noff, = struct.unpack('>I', b[q:q + 4])
            if name(noff) == want:
                idx = first + i
                break
        else:
            raise KeyError(f'{inner}: no {want}')
    p = tree + idx * node
    _, flags = struct.unpack('>IH', b[p:p + 6])
    doff, = struct.unpack('>I', b[p + 10:p + 14])
    q = data + doff
    size, = struct.unpack('>I', b[q:q + 4])
    raw = b[q + 4:q + 4 + size]
    if flags & 1:
        raw = zlib.decompress(raw[4:])
    elif flags & 4:
        import zstandard
        raw = zstandard.ZstdDecompressor().decompress(raw)
    return raw
