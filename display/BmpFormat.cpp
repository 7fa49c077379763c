// Parsing and writing of the two BMP headers.
#include "display/BmpFormat.h"

namespace torivela {

// Converts the BMP headers between structs and their little-endian bytes, one field at a time, so
// neither the host's byte order nor struct padding affects the file. Parse reads fields at fixed
// offsets, while AppendTo relies on writing them in exactly that order at the end of the buffer.
// Values pass through unchecked in both directions, so judging them is left to the caller.
void AppendLe16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
    // Lowest byte first: 54 becomes 36 00 00 00 in hexadecimal.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

BmpFileHeader BmpFileHeader::Parse(std::span<const uint8_t, BmpFileHeaderSize> b) {
    BmpFileHeader h;
    h.type = ReadLe16(&b[0]);
    // The size sits at offset 2, straight after the two-byte type, where a compiler would normally
    // pad the struct.
    h.fileSize = ReadLe32(&b[2]);
    h.reserved1 = ReadLe16(&b[6]);
    h.reserved2 = ReadLe16(&b[8]);
    h.pixelOffset = ReadLe32(&b[10]);
    return h;
}

void BmpFileHeader::AppendTo(std::vector<uint8_t>& out) const {
    // The widths 2 + 4 + 2 + 2 + 4 must add up to BmpFileHeaderSize.
    AppendLe16(out, type);
    AppendLe32(out, fileSize);
    AppendLe16(out, reserved1);
    AppendLe16(out, reserved2);
    AppendLe32(out, pixelOffset);
}

BmpInfoHeader BmpInfoHeader::Parse(std::span<const uint8_t, BmpInfoHeaderSize> b) {
    BmpInfoHeader h;
    h.size = ReadLe32(&b[0]);
    h.width = static_cast<int32_t>(ReadLe32(&b[4]));
    // The sign matters: in BMP a negative height means the rows are stored top-down.
    h.height = static_cast<int32_t>(ReadLe32(&b[8]));
    h.planes = ReadLe16(&b[12]);
    h.bitCount = ReadLe16(&b[14]);
    h.compression = ReadLe32(&b[16]);
    h.sizeImage = ReadLe32(&b[20]);
    h.xPelsPerMeter = static_cast<int32_t>(ReadLe32(&b[24]));
    h.yPelsPerMeter = static_cast<int32_t>(ReadLe32(&b[28]));
    h.clrUsed = ReadLe32(&b[32]);
    h.clrImportant = ReadLe32(&b[36]);
    return h;
}

void BmpInfoHeader::AppendTo(std::vector<uint8_t>& out) const {
    AppendLe32(out, size);
    AppendLe32(out, static_cast<uint32_t>(width));
    AppendLe32(out, static_cast<uint32_t>(height));
    AppendLe16(out, planes);
    AppendLe16(out, bitCount);
    AppendLe32(out, compression);
    AppendLe32(out, sizeImage);
    AppendLe32(out, static_cast<uint32_t>(xPelsPerMeter));
    AppendLe32(out, static_cast<uint32_t>(yPelsPerMeter));
    AppendLe32(out, clrUsed);
    AppendLe32(out, clrImportant);
}

} // namespace torivela
