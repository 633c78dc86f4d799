// A stand-in for an expat older than the parser needs, as a host may have loaded before it opens the component: it
// has every function that our libraries call but the one that bounds what entities expand to. Nothing calls them.

#include <cstdlib>

#define EXPAT_FUNCTION(name)                                                                                           \
    extern "C" [[noreturn]] void name()                                                                                \
    {                                                                                                                  \
        std::abort();                                                                                                  \
    }

EXPAT_FUNCTION(XML_ErrorString)
EXPAT_FUNCTION(XML_GetBuffer)
EXPAT_FUNCTION(XML_GetCurrentByteIndex)
EXPAT_FUNCTION(XML_GetCurrentLineNumber)
EXPAT_FUNCTION(XML_GetErrorCode)
EXPAT_FUNCTION(XML_ParseBuffer)
EXPAT_FUNCTION(XML_ParserCreate)
EXPAT_FUNCTION(XML_ParserFree)
EXPAT_FUNCTION(XML_SetAttlistDeclHandler)
EXPAT_FUNCTION(XML_SetCharacterDataHandler)
EXPAT_FUNCTION(XML_SetElementHandler)
EXPAT_FUNCTION(XML_SetEntityDeclHandler)
EXPAT_FUNCTION(XML_SetUserData)
EXPAT_FUNCTION(XML_StopParser)
