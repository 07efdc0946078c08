/*
 * Picks the version out of raw catalogue bytes and explains why a file line clashes with the run's
 * own deletions and renames.
 */
#include "core/catalogue.h"

#include "core/format.h"
#include "core/text.h"

namespace core {

std::string_view VersionLineBytes(std::string_view catalogue) {
    // Drops one final line break only: a, CR LF, 1.0, CR LF gives 1.0, while another CR LF after
    // it gives an empty version.
    if (catalogue.ends_with("\r\n")) {
        catalogue.remove_suffix(2);
    } else if (catalogue.ends_with('\n') || catalogue.ends_with('\r')) {
        catalogue.remove_suffix(1);
    }
    const std::size_t cut = catalogue.find_last_of("\r\n");
    return cut == std::string_view::npos ? catalogue : catalogue.substr(cut + 1);
}

std::wstring RunNameProblem(std::wstring_view line) {
    for (const wchar_t* obsolete : kObsoleteFiles) {
        if (EqualsIgnoringCase(line, obsolete))
            return Format(
                "the setup deletes {} from the target folder after unpacking, as a file of an earlier version",
                {obsolete});
    }
    for (const LanguageModule& module : kLanguageModules) {
        // Compares with the installed name alone: TARVO.DLL gets a message, tarvo.dk passes.
        if (EqualsIgnoringCase(line, module.installed))
            return Format("the setup deletes {} and renames {} to it after unpacking; list the module as {}",
                          {module.installed, module.fresh, module.listedAs});
    }
    return {};
}

}  // namespace core
