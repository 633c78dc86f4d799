/*
 * Registers and unregisters the component, and looks at what it leaves in a registry that is kept
 * as a text file below a temporary settings folder. The registration tests make that folder first,
 * play another program by editing keys in between, then read back what remains. The later tests
 * cover the module object, whose shared instance carries a lock count that has to return to zero,
 * and the registrar that runs scripts.
 */
#include "evarncore/module/EVarnCoreModule.h"
#include "platform/com/Activation.h"
#include "platform/com/ComObject.h"
#include "platform/com/TypeLibrary.h"
#include "platform/windows/System.h"
#include "support/Settings.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

using namespace TestSupport;

namespace {

// Holds its braces, and names both the AppID key and the TypeLib key.
const std::string kAppID(CEVarnCoreModule::kAppID);

// An empty name reads the key's default value. A key without one gives "none" just as a missing
// key does, so tests that need the key itself gone call RegOpenKey.
std::string registered(const std::string& key, const char* name = "")
{
    RegistryValue value;
    return SHRegGetValue(subKey(HKEY_CLASSES_ROOT, key), name, value) == ERROR_SUCCESS ? value.text : "none";
}

TEST(Module, RegistersItsAppIDAndTypeLibraryAndTakesBothAwayAgain)
{
    const TempSettings settings;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(registered("AppID\\" + kAppID), "EVarnCore");
    // The file spells this key EVarnCore.DLL, so finding it shows that lookups ignore case.
    EXPECT_EQ(registered("appid\\EVarnCore.dll", "AppID"), kAppID);
    EXPECT_EQ(registered("TypeLib\\" + kAppID + "\\1.0"), "EVarnCore 1.0 Type Library");
    EXPECT_THAT(registered("TypeLib\\" + kAppID + "\\1.0\\0\\win64"), testing::EndsWith("/libEVarnCore.so"));
    EXPECT_EQ(registered("Interface\\{ED0BFCFD-9057-4DBB-94F3-60462FDD2198}"), "ITool4");

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    // Comparing the whole file catches any leftover. The four keys that stay are shared with other
    // components.
    EXPECT_EQ(readFile(settings.path() / "evarncore/registry"),
              "[HKEY_CLASSES_ROOT]\n[HKEY_CLASSES_ROOT\\AppID]\n[HKEY_CLASSES_ROOT\\Interface]\n"
              "[HKEY_CLASSES_ROOT\\TypeLib]\n");
}

TEST(Module, UnregisteringLeavesAnotherVersionOfItsTypeLibraryRegistered)
{
    const TempSettings settings;
    const std::string tool = "Interface\\{ED0BFCFD-9057-4DBB-94F3-60462FDD2198}";
    // The uuid attribute takes no braces, so substr drops the first and last character. This
    // library shares ITool4 with version 1.0 but lacks the A71C4C88 interface.
    const std::string newer = "[uuid(" + kAppID.substr(1, kAppID.size() - 2) +
                              "), version(2.0), helpstring(\"EVarnCore 2.0 Type Library\")]\nlibrary EVarnCoreLib\n"
                              "[object, uuid(ED0BFCFD-9057-4DBB-94F3-60462FDD2198)]\ninterface ITool4 : IUnknown\n";
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // Registered last, so ITool4 now points to version 2.0 and must outlive the removal of 1.0.
    ASSERT_EQ(RegisterTypeLib(newer, "/opt/newer/libEVarnCore.so"), S_OK);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(registered("TypeLib\\" + kAppID + "\\1.0"), "none");
    EXPECT_EQ(registered("Interface\\{A71C4C88-AC4A-45E2-9A7F-4D4390DDF67E}"), "none");
    EXPECT_EQ(registered("TypeLib\\" + kAppID + "\\2.0\\0\\win64"), "/opt/newer/libEVarnCore.so");
    EXPECT_EQ(registered(tool), "ITool4");
    EXPECT_EQ(registered(tool + "\\TypeLib", "Version"), "2.0");
}

TEST(Module, UnregisteringTakesAwayWhatItWroteUnderAnInterfaceAndLeavesWhatOthersKeepThere)
{
    const TempSettings settings;
    const std::string bookmark = "Interface\\{A71C4C88-AC4A-45E2-9A7F-4D4390DDF67E}";
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(RegSetValue(subKey(HKEY_CLASSES_ROOT, bookmark + "\\ProxyStubClsid32"), "", {REG_SZ, "{theirs}"}),
              ERROR_SUCCESS);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(registered(bookmark + "\\ProxyStubClsid32"), "{theirs}");
    // Only the default value is gone: the key remains as the parent of the foreign subkey.
    EXPECT_EQ(registered(bookmark), "none");
    EXPECT_EQ(RegOpenKey(subKey(HKEY_CLASSES_ROOT, bookmark + "\\TypeLib")), ERROR_FILE_NOT_FOUND);
}

TEST(Module, UnregisteringTakesAwayAnInterfaceThatNamesItsTypeLibraryInOtherLetters)
{
    const TempSettings settings;
    const std::string tool = "Interface\\{ED0BFCFD-9057-4DBB-94F3-60462FDD2198}";
    ASSERT_EQ(DllRegisterServer(), S_OK);
    std::string lower = kAppID;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Were the identifiers compared by exact letters, this interface would pass for another
    // library's and stay behind.
    ASSERT_EQ(RegSetValue(subKey(HKEY_CLASSES_ROOT, tool + "\\TypeLib"), "", {REG_SZ, lower}), ERROR_SUCCESS);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(RegOpenKey(subKey(HKEY_CLASSES_ROOT, tool)), ERROR_FILE_NOT_FOUND);
}

TEST(Module, ARegistryThatCannotBeWrittenFailsRegistrationAndRestoresTheLocale)
{
    const TempSettings settings;
    // A plain file with the folder's name keeps the registry from being written, whatever rights
    // the user has.
    settings.write("evarncore", "a file where the folder should be");
    EXPECT_EQ(DllRegisterServer(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetThreadLocale(), LOCALE_USER_DEFAULT);
}

TEST(Module, ServesNoClassAndStaysWhileItIsLocked)
{
    // Starts as a non-null pointer, so that the null found below must come from the call.
    void* object = &object;
    EXPECT_EQ(DllGetClassObject({}, {}, nullptr), E_POINTER);
    EXPECT_EQ(DllGetClassObject({}, {}, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // A module that has not been through DllMain answers differently from the shared one.
    EXPECT_EQ(CEVarnCoreModule().DllGetClassObject(&object), E_UNEXPECTED);

    EXPECT_EQ(CEVarnCoreModule::instance().Lock(), 1);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(CEVarnCoreModule::instance().Unlock(), 0);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(Module, MakesTheGlobalInterfaceTableOnce)
{
    struct Table : ComObject<IGlobalInterfaceTable>
    {};
    CEVarnCoreModule module;
    CComPtr<IGlobalInterfaceTable> first, second;
    EXPECT_EQ(module.GetGITPtr(nullptr), E_POINTER);
    // This failure must not be remembered, as the same module succeeds once the class is
    // registered.
    EXPECT_EQ(module.GetGITPtr(first.put()), REGDB_E_CLASSNOTREG);

    const ClassRegistration table(CLSID_StdGlobalInterfaceTable, [] { return makeComObject<Table>(); });
    EXPECT_EQ(module.GetGITPtr(first.put()), S_OK);
    EXPECT_EQ(module.GetGITPtr(second.put()), S_OK);
    // The factory makes a new object on each run, so equal pointers show that the first was kept.
    // Two nulls would be equal too, hence the check of first.
    EXPECT_TRUE(first && first == second);
}

TEST(Registrar, ChangesNothingForABadScriptAndSparesForeignKeys)
{
    const TempSettings settings;
    const Registrar registrar;
    // An unclosed brace, an unknown replacement after a good value, and an unknown root key. A
    // must not be written in any of them.
    for (const char* script : {"HKCR { A = s 'a' ", "HKCR { A = s 'a' B = s '%UNKNOWN%' }", "HKXX { A = s 'a' }"})
        EXPECT_EQ(registrar.StringRegister(script), DISP_E_EXCEPTION) << script;
    EXPECT_EQ(registered("A"), "none");

    ASSERT_EQ(registrar.StringRegister("HKCR { A { Ours = s 'o' Theirs = s 't' } }"), S_OK);
    ASSERT_EQ(registrar.StringUnregister("HKCR { A { Ours = s 'o' } }"), S_OK);
    // "none" for the removed value followed by "t" for the one that the second script does not
    // name.
    EXPECT_EQ(registered("A\\Ours") + registered("A\\Theirs"), "nonet");
}

} // namespace
