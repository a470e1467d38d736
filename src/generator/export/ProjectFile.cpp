// The project file and the shared scheme of an exported app. Every object of the project file has
// a fixed identifier, so two exports of one project differ only where the project does.

#include "generator/export/ProjectExporter.h"

namespace kv {

namespace {

// Builds two texts in memory and returns them: the property list Xcode reads as the project file,
// and the XML of the scheme. For the first, projectFile composes the app target's settings as one
// string, then drives a Writer through the sections and joins its lines. Objects point at one
// another only through the identifiers below, so an identifier used as a reference must also head
// an object in one of the sections. The scheme shares targetID with the project file, which is how
// it finds the target. Setting values go through quoted or bare, while name and folder are put in
// as they come.
const QString projectID = u"E0000000000000000000000A"_qs;
const QString targetID = u"E0000000000000000000000B"_qs;
const QString productID = u"E0000000000000000000000C"_qs;
const QString folderID = u"E0000000000000000000000D"_qs;
const QString mainGroupID = u"E0000000000000000000000E"_qs;
const QString productsID = u"E0000000000000000000000F"_qs;
const QString sourcesPhaseID = u"E00000000000000000000010"_qs;
const QString frameworksPhaseID = u"E00000000000000000000011"_qs;
const QString resourcesPhaseID = u"E00000000000000000000012"_qs;
const QString projectListID = u"E00000000000000000000013"_qs;
const QString targetListID = u"E00000000000000000000014"_qs;
const QString projectDebugID = u"E00000000000000000000015"_qs;
const QString projectReleaseID = u"E00000000000000000000016"_qs;
const QString targetDebugID = u"E00000000000000000000017"_qs;
const QString targetReleaseID = u"E00000000000000000000018"_qs;

QString ref(const QString& id, const QString& comment)
{
    return id + u" /* "_qs + comment + u" */"_qs;
}

// A text in double quotes, its backslashes and quotes escaped, and every control character and
// line or paragraph separator written as an escape (a line break of any kind would otherwise end
// the setting's line): \n, \r and \t by name, the others as \U and four hex digits.
QString quoted(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // One pass over the source text, so the backslashes added here are not escaped a second
        // time.
        if (c == u'\\' || c == u'"') {
            escaped += u'\\';
            escaped += c;
        } else if (c == u'\n') {
            escaped += u"\\n"_qs;
        } else if (c == u'\r') {
            escaped += u"\\r"_qs;
        } else if (c == u'\t') {
            escaped += u"\\t"_qs;
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph) {
            // A next-line character, U+0085, becomes \U0085 and a line separator, U+2028, becomes
            // \U2028. The padding matters for small codes: U+0007 would otherwise give a single
            // digit.
            escaped += u"\\U"_qs + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        } else {
            // A character beyond the first 65536 arrives as two surrogate units. Neither falls in
            // the categories above, so both are appended in order and the pair stays whole.
            escaped += c;
        }
    }
    // The quotes are added even round an empty text, which gives "" and so still a value the file
    // can hold.
    return u'"' + escaped + u'"';
}

// A value written bare where the project file allows it, quoted otherwise, so a version with a
// blank or a semicolon cannot break the file.
QString bare(const QString& text)
{
    // An empty text is not plain, because a setting with nothing between the equals sign and the
    // semicolon cannot be read; it comes out as "". Letters are compared by ASCII range, so an
    // accented letter is quoted. For example 17.0 stays as it is, while 1.0 beta gets quotes for
    // its blank.
    const bool plain = !text.isEmpty() && std::ranges::all_of(text, [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               QStringView(u"_$/:.-").contains(c);
    });
    return plain ? text : quoted(text);
}

// Collects the project file line by line. The tabs are for the reader's eye only; what counts for
// the format are the braces, brackets, commas and semicolons, which the helpers below put in
// pairs.
struct Writer
{
    // The entries carry no line break at their end, since projectFile joins them with one. The
    // target's settings are the exception: a single entry with breaks inside it.
    QStringList lines;

    void line(int tabs, const QString& text) { lines.append(QString(tabs, u'\t') + text); }
    // Each item gets a comma, the last one too, which the format allows. No items give an opening
    // and a closing line with nothing between, which is an empty array.
    void list(int tabs, const QString& key, const QStringList& items)
    {
        line(tabs, key + u" = ("_qs);
        for (const QString& item : items) line(tabs + 1, item + u',');
        line(tabs, u");"_qs);
    }
    // Calls the body at once, between the two markers, so a lambda that captures locals by
    // reference is fine here. The blank line after a section separates it from the next; the last
    // section leaves it out.
    void section(const QString& isa, const std::function<void()>& body, bool last = false)
    {
        lines.append(u"/* Begin "_qs + isa + u" section */"_qs);
        body();
        lines.append(u"/* End "_qs + isa + u" section */"_qs);
        if (!last) lines.append(QString());
    }
    void buildPhase(const QString& id, const QString& comment, const QString& isa)
    {
        line(2, ref(id, comment) + u" = {"_qs);
        line(3, u"isa = "_qs + isa + u';');
        line(3, u"buildActionMask = 2147483647;"_qs);
        // No files are listed because the target takes its files from the synchronized folder. The
        // phase objects must still exist, as the target refers to them by identifier.
        list(3, u"files"_qs, {});
        line(3, u"runOnlyForDeploymentPostprocessing = 0;"_qs);
        line(2, u"};"_qs);
    }
    // Each entry of settings must be a complete line with its own semicolon, or one line of a
    // value spread over several entries, because nothing is added but the tabs. It serves the two
    // project configurations; the target's bring their own braces and are written out in
    // projectFile.
    void configuration(const QString& id, const QString& name, const QStringList& settings)
    {
        line(2, ref(id, name) + u" = {"_qs);
        line(3, u"isa = XCBuildConfiguration;"_qs);
        line(3, u"buildSettings = {"_qs);
        for (const QString& setting : settings) line(4, setting);
        line(3, u"};"_qs);
        line(3, u"name = "_qs + name + u';');
        line(2, u"};"_qs);
    }
    // The configurations are finished references, so the caller has to write the objects they name
    // as well. Release is what a command line build uses when it names no configuration.
    void configurationList(const QString& id, const QString& comment, const QStringList& configurations)
    {
        line(2, ref(id, comment) + u" = {"_qs);
        line(3, u"isa = XCConfigurationList;"_qs);
        list(3, u"buildConfigurations"_qs, configurations);
        line(3, u"defaultConfigurationIsVisible = 0;"_qs);
        line(3, u"defaultConfigurationName = Release;"_qs);
        line(2, u"};"_qs);
    }
};

// The settings at project level, which the target inherits unless it sets the same key itself.
// They hold the whole difference between Debug and Release. The target argument is written as it
// comes, so it must already have gone through bare.
QStringList projectSettings(bool debug, const QString& target)
{
    // GCC_PREPROCESSOR_DEFINITIONS takes four entries, from its opening bracket to its closing
    // one, and they must stay together and in order. The inherited entry keeps definitions made at
    // a higher level.
    if (debug)
        return {u"ALWAYS_SEARCH_USER_PATHS = NO;"_qs,
                u"CLANG_ENABLE_MODULES = YES;"_qs,
                u"CLANG_ENABLE_OBJC_ARC = YES;"_qs,
                u"COPY_PHASE_STRIP = NO;"_qs,
                u"DEBUG_INFORMATION_FORMAT = dwarf;"_qs,
                u"ENABLE_STRICT_OBJC_MSGSEND = YES;"_qs,
                u"ENABLE_TESTABILITY = YES;"_qs,
                u"GCC_C_LANGUAGE_STANDARD = gnu17;"_qs,
                u"GCC_OPTIMIZATION_LEVEL = 0;"_qs,
                u"GCC_PREPROCESSOR_DEFINITIONS = ("_qs,
                u"\t\"DEBUG=1\","_qs,
                u"\t\"$(inherited)\","_qs,
                u");"_qs,
                u"IPHONEOS_DEPLOYMENT_TARGET = "_qs + target + u';',
                u"MTL_ENABLE_DEBUG_INFO = INCLUDE_SOURCE;"_qs,
                u"ONLY_ACTIVE_ARCH = YES;"_qs,
                u"SDKROOT = iphoneos;"_qs,
                u"SWIFT_ACTIVE_COMPILATION_CONDITIONS = \"DEBUG $(inherited)\";"_qs,
                u"SWIFT_OPTIMIZATION_LEVEL = \"-Onone\";"_qs};
    // Release keeps its debug information in a separate dSYM, so crash reports from an archived
    // build can be read, and compiles each module as a whole for better optimisation.
    return {u"ALWAYS_SEARCH_USER_PATHS = NO;"_qs,
            u"CLANG_ENABLE_MODULES = YES;"_qs,
            u"CLANG_ENABLE_OBJC_ARC = YES;"_qs,
            u"COPY_PHASE_STRIP = NO;"_qs,
            u"DEBUG_INFORMATION_FORMAT = \"dwarf-with-dsym\";"_qs,
            u"ENABLE_NS_ASSERTIONS = NO;"_qs,
            u"ENABLE_STRICT_OBJC_MSGSEND = YES;"_qs,
            u"GCC_C_LANGUAGE_STANDARD = gnu17;"_qs,
            u"IPHONEOS_DEPLOYMENT_TARGET = "_qs + target + u';',
            u"MTL_ENABLE_DEBUG_INFO = NO;"_qs,
            u"SDKROOT = iphoneos;"_qs,
            u"SWIFT_COMPILATION_MODE = wholemodule;"_qs,
            u"VALIDATE_PRODUCT = YES;"_qs};
}

} // namespace

// Precondition: name is set between quotes without escaping and folder without quotes, so both
// must be plain already, as a name from folderName is meant to be. The team and the shown name may
// hold any text, since they pass through quoted. Without an entitlements path its setting is left
// out altogether.
QString ProjectExporter::projectFile(const QString& name, const QString& folder, const AppSettings& settings,
                                     const QString& bundleIdentifier, const QString& shown,
                                     const QList<AppCapability>& capabilities,
                                     const QMap<QString, QString>& extraInfoKeys,
                                     const std::optional<QString>& entitlementsPath, const QString& team)
{
    // Used in both project configurations and again in the target's settings, so the deployment
    // target is the same wherever Xcode looks for it.
    const QString target = bare(settings.deploymentTarget);

    // The target's settings: each line ends with the indentation of the next, deeper after the
    // entitlements and the permission sentences.
    const QString normal = u'\n' + QString(16, u' ');
    // Only white space, which the reader of the file ignores. After CODE_SIGN_ENTITLEMENTS, for
    // instance, CODE_SIGN_STYLE starts 28 blanks in and the setting after it 16 again.
    const QString deeper = u'\n' + QString(28, u' ');
    // The brace opened here is closed by the end text of the last set call, the one for
    // TARGETED_DEVICE_FAMILY. A new setting therefore goes before that call; after it, the setting
    // would land outside the braces.
    QString targetSettings = u"buildSettings = {"_qs + normal;
    const auto set = [&targetSettings](const QString& key, const QString& value, const QString& end) {
        targetSettings += key + u" = "_qs + value + u';' + end;
    };
    set(u"ASSETCATALOG_COMPILER_GENERATE_SWIFT_ASSET_SYMBOL_EXTENSIONS"_qs, u"YES"_qs, normal);
    if (entitlementsPath) set(u"CODE_SIGN_ENTITLEMENTS"_qs, quoted(*entitlementsPath), deeper);
    set(u"CODE_SIGN_STYLE"_qs, u"Automatic"_qs, normal);
    set(u"CURRENT_PROJECT_VERSION"_qs, bare(settings.build), normal);
    set(u"DEVELOPMENT_TEAM"_qs, quoted(team), normal);
    set(u"ENABLE_PREVIEWS"_qs, u"YES"_qs, normal);
    set(u"GENERATE_INFOPLIST_FILE"_qs, u"YES"_qs, normal);
    set(u"INFOPLIST_KEY_CFBundleDisplayName"_qs, quoted(shown), normal);
    set(u"INFOPLIST_KEY_UIApplicationSceneManifest_Generation"_qs, u"YES"_qs, normal);
    set(u"INFOPLIST_KEY_UILaunchScreen_Generation"_qs, u"YES"_qs, normal);
    // The value is one quoted text with blanks between the names. An app with both flags gets
    // three names, portrait and the two landscapes; with neither flag the value is "".
    QStringList orientations;
    if (settings.supportsPortrait) orientations.append(u"UIInterfaceOrientationPortrait"_qs);
    if (settings.supportsLandscape)
        orientations << u"UIInterfaceOrientationLandscapeLeft"_qs << u"UIInterfaceOrientationLandscapeRight"_qs;
    set(u"INFOPLIST_KEY_UISupportedInterfaceOrientations"_qs, quoted(orientations.join(u' ')), normal);
    // Because the Info.plist is generated, these prefixed settings are how the permission
    // sentences reach it. iOS ends an app that asks for protected data, such as the camera,
    // without its sentence.
    for (const auto& capability : capabilities)
        for (const auto& [key, sentence] : capability.usageEntries())
            set(u"INFOPLIST_KEY_"_qs + key, quoted(sentence), deeper);
    // The map is walked in key order, so the same keys come out in the same order at each export.
    for (auto it = extraInfoKeys.begin(); it != extraInfoKeys.end(); ++it)
        set(u"INFOPLIST_KEY_"_qs + it.key(), quoted(it.value()), deeper);
    set(u"IPHONEOS_DEPLOYMENT_TARGET"_qs, target, normal);
    set(u"MARKETING_VERSION"_qs, bare(settings.version), normal);
    set(u"PRODUCT_BUNDLE_IDENTIFIER"_qs, quoted(bundleIdentifier), normal);
    set(u"PRODUCT_NAME"_qs, u"\"$(TARGET_NAME)\""_qs, normal);
    set(u"SUPPORTED_PLATFORMS"_qs, u"\"iphoneos iphonesimulator\""_qs, normal);
    set(u"SWIFT_EMIT_LOC_STRINGS"_qs, u"YES"_qs, normal);
    set(u"SWIFT_VERSION"_qs, u"5.0"_qs, normal);
    set(u"TARGETED_DEVICE_FAMILY"_qs, u"1"_qs, u"\n\t\t\t};"_qs);

    Writer w;
    // The first line marks the file as UTF-8 and must stay first, so the text has to be saved in
    // that encoding.
    w.lines = {u"// !$*UTF8*$!"_qs, u"{"_qs};
    w.line(1, u"archiveVersion = 1;"_qs);
    w.line(1, u"classes = {"_qs);
    w.line(1, u"};"_qs);
    // The synchronized folder group below needs a project format this new.
    // preferredProjectObjectVersion further down repeats the number, so change the two together.
    w.line(1, u"objectVersion = 77;"_qs);
    w.line(1, u"objects = {"_qs);
    w.lines.append(QString());
    w.section(u"PBXFileReference"_qs, [&] {
        // The app is a product of the build, not a file in the exported folder, hence its path is
        // taken from the built products directory.
        w.line(2, ref(productID, name + u".app"_qs) +
                      u" = {isa = PBXFileReference; explicitFileType = wrapper.application; includeInIndex = 0; "
                      u"path = \""_qs +
                      name + u".app\"; sourceTree = BUILT_PRODUCTS_DIR; };"_qs);
    });
    // Xcode takes the content of a synchronized folder from the disk. That is why projectFile
    // needs no list of the generated files, and why exporting one more source file changes nothing
    // here.
    w.section(u"PBXFileSystemSynchronizedRootGroup"_qs, [&] {
        w.line(2, ref(folderID, folder) + u" = {"_qs);
        w.line(3, u"isa = PBXFileSystemSynchronizedRootGroup;"_qs);
        // Written without quotes, so the folder name may only have characters that bare would
        // leave alone, as Sources does.
        w.line(3, u"path = "_qs + folder + u';');
        w.line(3, u"sourceTree = \"<group>\";"_qs);
        w.line(2, u"};"_qs);
    });
    w.section(u"PBXFrameworksBuildPhase"_qs,
              [&] { w.buildPhase(frameworksPhaseID, u"Frameworks"_qs, u"PBXFrameworksBuildPhase"_qs); });
    w.section(u"PBXGroup"_qs, [&] {
        // The root of the navigator. It has no name to show, so it appears without a comment both
        // here and where the project object refers to it.
        w.line(2, mainGroupID + u" = {"_qs);
        w.line(3, u"isa = PBXGroup;"_qs);
        w.list(3, u"children"_qs, {ref(folderID, folder), ref(productsID, u"Products"_qs)});
        w.line(3, u"sourceTree = \"<group>\";"_qs);
        w.line(2, u"};"_qs);
        w.line(2, ref(productsID, u"Products"_qs) + u" = {"_qs);
        w.line(3, u"isa = PBXGroup;"_qs);
        w.list(3, u"children"_qs, {ref(productID, name + u".app"_qs)});
        // A name rather than a path, because this group stands for no folder on the disk.
        w.line(3, u"name = Products;"_qs);
        w.line(3, u"sourceTree = \"<group>\";"_qs);
        w.line(2, u"};"_qs);
    });
    // Both comments are used twice, at the reference and at the list itself, and are built once so
    // that the two places agree.
    const QString targetListComment = u"Build configuration list for PBXNativeTarget \""_qs + name + u'"';
    const QString projectListComment = u"Build configuration list for PBXProject \""_qs + name + u'"';
    w.section(u"PBXNativeTarget"_qs, [&] {
        w.line(2, ref(targetID, name) + u" = {"_qs);
        w.line(3, u"isa = PBXNativeTarget;"_qs);
        w.line(3, u"buildConfigurationList = "_qs + ref(targetListID, targetListComment) + u';');
        w.list(3, u"buildPhases"_qs,
               {ref(sourcesPhaseID, u"Sources"_qs), ref(frameworksPhaseID, u"Frameworks"_qs),
                ref(resourcesPhaseID, u"Resources"_qs)});
        w.list(3, u"buildRules"_qs, {});
        w.list(3, u"dependencies"_qs, {});
        // This ties the synchronized folder to the target. With the group entry alone the files
        // would show in Xcode but would not be built into the app.
        w.list(3, u"fileSystemSynchronizedGroups"_qs, {ref(folderID, folder)});
        w.line(3, u"name = \""_qs + name + u"\";"_qs);
        w.line(3, u"productName = \""_qs + name + u"\";"_qs);
        w.line(3, u"productReference = "_qs + ref(productID, name + u".app"_qs) + u';');
        w.line(3, u"productType = \"com.apple.product-type.application\";"_qs);
        w.line(2, u"};"_qs);
    });
    w.section(u"PBXProject"_qs, [&] {
        w.line(2, ref(projectID, u"Project object"_qs) + u" = {"_qs);
        w.line(3, u"isa = PBXProject;"_qs);
        w.line(3, u"attributes = {"_qs);
        w.line(4, u"BuildIndependentTargetsInParallel = 1;"_qs);
        w.line(4, u"LastSwiftUpdateCheck = 2630;"_qs);
        w.line(4, u"LastUpgradeCheck = 2630;"_qs);
        w.line(3, u"};"_qs);
        w.line(3, u"buildConfigurationList = "_qs + ref(projectListID, projectListComment) + u';');
        w.line(3, u"developmentRegion = en;"_qs);
        w.line(3, u"hasScannedForEncodings = 0;"_qs);
        w.list(3, u"knownRegions"_qs, {u"en"_qs, u"Base"_qs});
        w.line(3, u"mainGroup = "_qs + mainGroupID + u';');
        w.line(3, u"minimizedProjectReferenceProxies = 1;"_qs);
        w.line(3, u"preferredProjectObjectVersion = 77;"_qs);
        w.line(3, u"productRefGroup = "_qs + ref(productsID, u"Products"_qs) + u';');
        w.line(3, u"projectDirPath = \"\";"_qs);
        w.line(3, u"projectRoot = \"\";"_qs);
        w.list(3, u"targets"_qs, {ref(targetID, name)});
        w.line(2, u"};"_qs);
    });
    w.section(u"PBXResourcesBuildPhase"_qs,
              [&] { w.buildPhase(resourcesPhaseID, u"Resources"_qs, u"PBXResourcesBuildPhase"_qs); });
    w.section(u"PBXSourcesBuildPhase"_qs,
              [&] { w.buildPhase(sourcesPhaseID, u"Sources"_qs, u"PBXSourcesBuildPhase"_qs); });
    w.section(u"XCBuildConfiguration"_qs, [&] {
        w.configuration(projectDebugID, u"Debug"_qs, projectSettings(true, target));
        w.configuration(projectReleaseID, u"Release"_qs, projectSettings(false, target));
        // Both target configurations get the same settings text. What sets Debug apart from
        // Release comes from the project configurations above.
        for (const auto& [id, configuration] :
             {std::pair{targetDebugID, u"Debug"_qs}, std::pair{targetReleaseID, u"Release"_qs}}) {
            w.line(2, ref(id, configuration) + u" = {"_qs);
            w.line(3, u"isa = XCBuildConfiguration;"_qs);
            // One entry that already holds its opening line, the settings and the closing brace,
            // so the three tabs indent its first line only.
            w.line(3, targetSettings);
            w.line(3, u"name = "_qs + configuration + u';');
            w.line(2, u"};"_qs);
        }
    });
    w.section(
        u"XCConfigurationList"_qs,
        [&] {
            w.configurationList(projectListID, projectListComment,
                                {ref(projectDebugID, u"Debug"_qs), ref(projectReleaseID, u"Release"_qs)});
            w.configurationList(targetListID, targetListComment,
                                {ref(targetDebugID, u"Debug"_qs), ref(targetReleaseID, u"Release"_qs)});
        },
        true);
    w.line(1, u"};"_qs);
    // Reading starts from this identifier: the project object leads to the target, the groups and
    // the configuration lists.
    w.line(1, u"rootObject = "_qs + ref(projectID, u"Project object"_qs) + u';');
    w.lines.append(u"}"_qs);
    return w.lines.join(u'\n') + u'\n';
}

// The name must be the one given to projectFile, since the scheme looks for a container, a product
// and a target called after it.
QString ProjectExporter::scheme(const QString& name)
{
    // The attributes of the one target the scheme works on. The last entry also carries the
    // bracket that closes the opening tag, so a new attribute goes before it.
    const QStringList reference{
        u"BuildableIdentifier = \"primary\""_qs,
        u"BlueprintIdentifier = \""_qs + targetID + u'"',
        u"BuildableName = \""_qs + name + u".app\""_qs,
        u"BlueprintName = \""_qs + name + u'"',
        u"ReferencedContainer = \"container:"_qs + name + u".xcodeproj\">"_qs,
    };
    QStringList lines{u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs};
    // Three blanks for each level, so level 4 starts 12 blanks in.
    const auto at = [&lines](int level, const QString& text) { lines.append(QString(3 * level, u' ') + text); };
    const auto buildableReference = [&](int level) {
        at(level, u"<BuildableReference"_qs);
        for (const QString& attribute : reference) at(level + 1, attribute);
        at(level, u"</BuildableReference>"_qs);
    };
    at(0, u"<Scheme"_qs);
    at(1, u"LastUpgradeVersion = \"2630\""_qs);
    at(1, u"version = \"1.7\">"_qs);
    at(1, u"<BuildAction"_qs);
    at(2, u"parallelizeBuildables = \"YES\""_qs);
    at(2, u"buildImplicitDependencies = \"YES\">"_qs);
    at(2, u"<BuildActionEntries>"_qs);
    at(3, u"<BuildActionEntry"_qs);
    for (const QString& action : {u"Testing"_qs, u"Running"_qs, u"Profiling"_qs, u"Archiving"_qs})
        at(4, u"buildFor"_qs + action + u" = \"YES\""_qs);
    // Kept out of the loop because the last attribute has to close the tag.
    at(4, u"buildForAnalyzing = \"YES\">"_qs);
    buildableReference(4);
    at(3, u"</BuildActionEntry>"_qs);
    at(2, u"</BuildActionEntries>"_qs);
    at(1, u"</BuildAction>"_qs);
    at(1, u"<LaunchAction"_qs);
    for (const QString& attribute :
         {u"buildConfiguration = \"Debug\""_qs,
          u"selectedDebuggerIdentifier = \"Xcode.DebuggerFoundation.Debugger.LLDB\""_qs,
          u"selectedLauncherIdentifier = \"Xcode.DebuggerFoundation.Launcher.LLDB\""_qs,
          u"launchStyle = \"0\""_qs, u"useCustomWorkingDirectory = \"NO\""_qs,
          u"ignoresPersistentStateOnLaunch = \"NO\""_qs, u"debugDocumentVersioning = \"YES\""_qs,
          u"debugServiceExtension = \"internal\""_qs})
        at(2, attribute);
    at(2, u"allowLocationSimulation = \"YES\">"_qs);
    at(2, u"<BuildableProductRunnable"_qs);
    at(3, u"runnableDebuggingMode = \"0\">"_qs);
    // The same reference as in the build entry, one level further out. It names the app that Run
    // starts.
    buildableReference(3);
    at(2, u"</BuildableProductRunnable>"_qs);
    at(1, u"</LaunchAction>"_qs);
    at(1, u"<ProfileAction"_qs);
    // Profiling measures the optimised build, the kind that is archived, rather than the Debug
    // one.
    at(2, u"buildConfiguration = \"Release\">"_qs);
    at(1, u"</ProfileAction>"_qs);
    at(1, u"<AnalyzeAction"_qs);
    at(2, u"buildConfiguration = \"Debug\">"_qs);
    at(1, u"</AnalyzeAction>"_qs);
    at(1, u"<ArchiveAction"_qs);
    // Archives use Release, whose project settings ask for the dSYM and for validation of the
    // product.
    at(2, u"buildConfiguration = \"Release\""_qs);
    at(2, u"revealArchiveInOrganizer = \"YES\">"_qs);
    at(1, u"</ArchiveAction>"_qs);
    at(0, u"</Scheme>"_qs);
    return lines.join(u'\n') + u'\n';
}

} // namespace kv
