#include "plugins/foreignimport/Decrypter.h"

CVMPDecrypter theNullDecrypter;
