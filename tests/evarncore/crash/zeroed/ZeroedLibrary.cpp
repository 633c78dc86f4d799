// A library whose zero-initialised data spans pages that no part of its file is mapped to.

extern "C" [[gnu::visibility("default")]] char zeroedData[1 << 16];

char zeroedData[1 << 16];
