#pragma once

// The analysis of a project that the export checks and the code generator share, and the naming
// rules by which every name of the design becomes an identifier of the exported Swift code.
// Emitters that declare a property and steps that assign to it both derive the identifier with
// these rules, so they agree without asking each other; the export checks ask the same rules
// which names would collide.
//
// Made fresh for every export and every run of the checks, then only read, but for a lookup the
// generator works out once and keeps behind its lock. The project is held by reference: the caller
// keeps it alive and unchanged while the analysis is in use.

#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kv {

class KPicker;

// The scopes of the exported code in which the name table claims names.
enum class SwiftScope {
    types,       // the file level: every type of the app, and those of the frameworks it uses
    appModel,    // the app model's members, and the names its methods declare inside
    routes,      // the route enumeration's members beside its cases
    database,    // the database's members, and the names its methods declare inside
    row,         // a row type's members beside its columns
    screenState, // a screen's state beside its controls' members
    variables,
    settings,
    areas,       // the area enumeration's members beside its cases
    screenFiles, // the screens' file names, letter case aside
    screenView,  // a screen's view: its controls' views beside its own members
    functions,   // the file level's functions: the views of the routes and of the areas
    inputs       // a module's parameters beside the app model's names
};

class SwiftGenerator
{
public:
    // An object of a screen with the screen that holds it; a screen is paired with itself.
    struct Placed
    {
        KelvasterObjectPtr object;
        KScreenPtr screen;
    };

    const KelvasterProject& project;
    QHash<QUuid, Placed> objectsByID;
    // Each screen by its id: the first of that id in project order, as KelvasterProject::screen
    // finds it, without walking the screens for every step that names one.
    QHash<QUuid, KScreenPtr> screensByID;

    // ---- The name table ----
    //
    // Every identifier the exported code declares for the design, and every one it declares of its
    // own beside them, is claimed once in the scope where Swift would see both: the file level (the
    // types), the app model with its route enumeration, the database, each row type, each screen's
    // state, the variables, the settings, the areas and the modules' inputs. A name whose claim finds
    // it taken gets the naming rules' next form and then a number, the same in every file; every
    // emitter and the export checks read the names from here, so nothing that clashes is written.
    // Filled once, before anything is written; a name looked up for something the analysis never saw
    // falls back to the plain naming rule.
    QString appTypeName;                     // the app's entry type ("ShopApp")
    QHash<QUuid, QString> screenBaseByID;    // the base of each screen's types and file ("Home")
    QHash<QUuid, QString> routeByID;         // each screen's route case and state property ("home")
    QHash<QUuid, QString> extractionTypes;   // the form type an Extract step fills on each screen
    QHash<QUuid, QString> objectNames;       // each control's stem in its screen's state ("search")
    QHash<QUuid, QString> controlViews;      // each form control's view in its screen's view ("searchView")
    QHash<QUuid, QString> controlRows;       // ... and the function that draws a row of a list ("ordersRow")
    QHash<QUuid, QStringList> controlSections; // ... and the properties that draw a settings list's sections
    QHash<QUuid, QStringList> controlSettings; // ... and its rows, one a preference, in the sections' order
    QHash<const EventHandler*, QString> handlerMethods; // each handler's method on the app model
    // A long list of a handler's steps runs in parts of at most stepsPerPart steps, each a method of
    // the app model of its own, so that no one method grows past what the Swift compiler checks
    // quickly, named after the method and the step the part starts with. The method of each part, by
    // the part's first step. Lists inside a For Each Row stay
    // whole: their steps see the loop's own names.
    QHash<const ActionRule*, QString> stepParts;
    // The same for the modules' steps, by module id and then by the id of the screen the steps are
    // written for (a module several screens call is written once for each of them).
    QHash<QUuid, QHash<QUuid, QHash<const ActionRule*, QString>>> moduleStepParts;
    static constexpr qsizetype stepsPerPart = 8;
    // The app model's methods that show each bound list box its table when the app starts, a dozen
    // lists each, named by the first and last list each shows; none when the initialiser
    // holds them all.
    QStringList listStarts;
    static constexpr qsizetype listsPerStart = 12;
    QHash<QString, QString> rowTypes;
    QHash<QString, QString> tableProperties;
    QHash<QString, QString> tableSuffixes;   // the table's part of its loaders' names ("Orders")
    QHash<QString, QHash<QString, QString>> columnProperties;
    QHash<QUuid, QString> moduleNames;
    QHash<QUuid, QString> moduleStarts;      // the Variables function a module's start calls
    QHash<QString, QString> inputNames;      // each module input's parameter, by the input's name
    QHash<QUuid, QString> variableNames;     // each variable's property of Variables, by its id
    QStringList preferenceNames;             // each preference's property of Settings, in order
    QHash<QUuid, QString> areaCases;         // each area's case of AppArea
    QHash<QUuid, QString> areaViews;         // the function that draws each area's tab bar
    // The functions that each draw one group of the routes, in route order, when there are more
    // routes than one group holds, named by the group's first and last route.
    QStringList routeViewGroups;
    static constexpr qsizetype routesPerGroup = 8;
    // The same for the areas' views, when there are more areas than one group holds.
    QStringList areaViewGroups;
    // A class the app observes keeps its stored values in holders of at most membersPerHolder each
    // when it has more (the observation macro's cost for each value it tracks grows with the class),
    // and forwards each value to its holder. Each holder's property on the class and its type, in
    // order, named by the first and last value it holds; none when the class holds its values itself.
    struct Holders
    {
        QStringList properties;
        QStringList types;
        QStringList fillers; // the database's methods that fill each holder's tables as it starts
    };
    Holders variableHolders;
    Holders settingHolders;
    Holders tableHolders;
    static constexpr qsizetype membersPerHolder = 6;
    // A table may bring a second value, the count of what its file holds.
    static constexpr qsizetype tablesPerHolder = membersPerHolder / 2;
    QHash<QUuid, QString> requireFunctions;  // the app model's check of a screen's required fields
    QHash<QUuid, QString> clearFunctions;    // the Variables function that resets a screen's own
    QHash<QUuid, QString> pickerTexts;       // a table-filled picker's chosen text on the app model
    QHash<QUuid, QString> pickerOptions;     // ... and its options
    QHash<QUuid, QString> ganttHeights;      // a Gantt chart's grown height on the app model
    // The screen each module's steps play on, by module id: as the preview plays them, the screen
    // whose handlers call it (through other modules too) when they are all on one; otherwise, as
    // a run on its own schedule, its home screen, else the first screen. A Fill Form From Row of the
    // module that names no screen fills this one.
    QHash<QUuid, KScreenPtr> moduleScreens;
    // The screens whose handlers call each module (through other modules too), in project order, by
    // module id; none for a module called from nowhere. The module's unnamed Fill Form From Row fills
    // the form of each of them, as the preview plays it, so a module several screens call is written
    // once for each of them. Run on its own schedule it fills nothing a Save could write back.
    QHash<QUuid, QList<KScreenPtr>> moduleCallerScreens;
    // The trigger of the handler (of a screen's object or of the app) whose steps hold each step, at
    // any depth, by step id; none for a module's steps. What an event gave (the tapped row, a fact
    // it turned) is in the exported handler's sight only when that trigger carries it.
    QHash<QUuid, ActionTrigger> handlerTriggers;
    // Where each step runs, at any depth, by step id: the screen whose object's handler holds it, or
    // the module whose steps hold it (with the screen it plays on); neither for the app's own.
    struct StepPlace
    {
        std::optional<QUuid> screen;
        std::optional<QUuid> module;
    };
    QHash<QUuid, StepPlace> stepPlaces;
    // Ids taken from steps, recorded whether or not they name an object.
    QSet<QUuid> writtenLabels;   // controls some step writes a text into
    QSet<QUuid> toggledEnabled;  // targets of Set Enabled
    QSet<QUuid> toggledVisible;  // targets of Set Visible
    QSet<QUuid> photoImageViews; // image views that receive a picture
    QSet<QUuid> extractedForms;  // screens an Extract step fills, wherever the step stands
    QSet<QUuid> watchedMaps;     // maps a Follow Me or Watch Radius of a screen or module names
    // What the steps read of the controls beyond what the controls' own views read, wherever the
    // steps stand, so that what only a step reads of a control (a picker's chosen text, a chart's
    // selected row, a board's narrowed rows) is written only where one does. A step reads a control
    // it takes a value, a condition or an argument from, its source, and its target unless it writes
    // into the target. The controls whose text a step reads (an earlier step's target whose result
    // it takes, a field its formula names, a field that fills a column of the record or the
    // appointment it makes among them), and the screens whose whole form a step prints.
    QSet<QUuid> stepTextReads;
    QSet<QUuid> stepReadForms;
    // The controls whose selected row a step reads or sets (adding, deleting, loading or sorting
    // rows leaves it), a document's source among them; a control bound to a table the schema lacks
    // only where a condition asks whether a row is selected.
    QSet<QUuid> stepSelectionReads;
    // The controls whose shown rows a step reads or narrows (a Fill Form From Row takes its row from
    // the table, a Share File shares a file), and the control whose row count a value reads.
    QSet<QUuid> stepRowReads;
    // The cameras a step starts or stops scanning with.
    QSet<QUuid> scannedCameras;
    // The screens whose required fields a step checks before it adds or saves a record there.
    QSet<QUuid> checkedForms;
    // The screens a Clear Form step clears: one of the screen's own handlers', one of the app's on
    // the app's screen, or a module's where it plays. And every Fill Form From Row step with the
    // screen it plays on (a module's, the module's own screen), in project order, by the form it
    // fills (the step's named screen, else the one it plays on): what an export writes of them is
    // decided once for all, not by walking every step again for each.
    QSet<QUuid> clearedForms;
    QHash<QUuid, QList<std::pair<const ActionRule*, KScreenPtr>>> formFills;
    // The view each list's cells are drawn by, by the list: worked out by the generator the first
    // time a list asks, for all lists at once. The screens' files are written side by side, so it
    // is kept behind a lock.
    struct CellViewNames
    {
        std::mutex lock;
        std::optional<QHash<QUuid, QString>> byList;
    };
    std::shared_ptr<CellViewNames> cellViewNames = std::make_shared<CellViewNames>();
    // What a step that changes a table's records reads across screens, found once for all of them:
    // the screens whose form is filled from the table (formFillSource), and the list boxes of the
    // screens' forms bound to it, each in project order, by table name.
    QHash<QString, QList<KScreenPtr>> screensFilledFrom;
    QHash<QString, QList<KelvasterObjectPtr>> listsShowing;
    // The tables some step looks rows up in (Load Related), searches (Filter List) and sorts (Sort
    // List), by name, wherever the step stands.
    QSet<QString> relatedTables;
    QSet<QString> searchedTables;
    QSet<QString> sortedTables;
    // Which optional parts the generated app needs.
    bool usesSystemAccess = false; // picks photos or contacts, or reads and writes the calendar
    bool usesFeedback = false;     // shares, plays a haptic or a sound
    bool usesIntelligence = false; // on-device language services
    bool usesCalc = false;         // numbers held in texts are read and written
    bool usesPaper = false;        // makes a PDF
    bool usesSheets = false;       // a PDF prints one of the designed papers
    bool usesProgress = false;     // a sort works on a table shipped as a file
    bool usesCloud = false;        // keeps tables in iCloud
    bool reachesTheClock = false;  // a step puts the time into a control
    bool usesLocation = false;     // location or maps
    bool usesReminders = false;    // local reminders
    bool usesNFC = false;          // reads NFC tags
    bool usesAreas = false;        // areas, and an area grid that opens them

    explicit SwiftGenerator(const KelvasterProject& project);

    // The table whose row fills the screen's form, found by the first Fill Form From Row that
    // fills it: the screens' handlers first (nested steps included), then the modules' top-level
    // steps; none when no step fills it.
    std::optional<QString> formFillSource(const KScreen& screen) const;
    // The one-step test of formFillSource: the bound table of the control a Fill Form From Row
    // takes its row from, when the step fills the given screen (its source, else the current
    // screen). The table name itself may be absent.
    std::optional<QString> fillSource(const ActionRule& step, const std::optional<QUuid>& currentScreenID,
                                      const KScreen& screen) const;

    // ---- Pure naming rules ----

    // A Swift string literal of the text, quotes included.
    static QString literal(const QString& text);
    // The letters and digits of the name in camel form; never empty.
    static QString identifier(const QString& name);
    // The identifier with a lower-case first character; "Field" appended to a reserved word.
    static QString lowerCamel(const QString& name);
    // The identifier with an upper-case first character; "Type" appended to a reserved word.
    static QString upperCamel(const QString& name);
    // The base of a screen's generated type names ("HomeScreen" gives "Home").
    static QString screenBase(const QString& screenName);
    // The screen's case of the generated route enumeration and the name of its state; "Screen" is
    // appended to a name the app model or the route enumeration holds already.
    static QString routeCase(const KScreen& screen);
    static QString routeCaseOf(const QString& screenName);
    // The name of a table's generated row struct ("Customers" gives "Customer").
    static QString rowTypeName(const QString& tableName);
    // The English plural and singular of a name by its last word: "y" after a consonant becomes
    // "ies", an "s", "x", "z", "ch" or "sh" takes "es", a word in the plural already stays, and an
    // acronym takes a plain "s" ("TicketEntry" and "TicketEntries", "Box" and "Boxes", "ID" and "IDs").
    static QString pluralWord(const QString& word);
    static QString singularWord(const QString& word);
    // The name, or it followed by the smallest number from 2 up that is not taken; then taken.
    static QString uniqueName(const QString& name, QSet<QString>& taken);
    static QStringList uniqued(const QStringList& names);

    // What the generator declares of its own in the scope, which the design's names keep clear of.
    static const QStringList& ownNames(SwiftScope scope);

    static bool isReservedWord(const QString& word);
    static bool isReservedTypeName(const QString& name);
    // A member of the generated app model or of its route enumeration, which neither a screen's
    // state nor a module's method may take.
    static bool isModelMember(const QString& name);

    // The members a screen's state holds for a control of the kind, each the control's stem
    // followed by one of these ("" for the stem itself).
    static const QStringList& stateSuffixes(ObjectKind kind);

    // ---- Look-ups through the name table, falling back to the pure rules ----

    QString screenBaseOf(const KScreen& screen) const;
    QString route(const KScreen& screen) const;
    QString extractionType(const KScreen& screen) const;
    // The stem of a control's members in its screen's state.
    QString objectName(const KelvasterObject& object) const;
    // The property of the screen's view that draws the control.
    QString controlView(const KelvasterObject& object) const;
    QString controlRow(const KelvasterObject& object) const;
    // The app model's method of the handler; of the object's first handler of the trigger.
    QString handlerMethod(const KelvasterObject& object, const EventHandler& handler) const;
    QString handlerMethod(const KelvasterObject& object, ActionTrigger trigger) const;
    QString moduleMethod(const KelvaModule& module) const;
    QString moduleStart(const KelvaModule& module) const;
    // The local name of a module's input inside its method, and the label a call writes it with:
    // the input's own name, which the local name leaves only where it would hide one of the app
    // model's members.
    QString inputName(const QString& parameterName) const;
    QString inputLabel(const QString& parameterName) const;
    // The method's parameter of the input ("confirmation confirmationInput: String").
    QString inputParameter(const QString& parameterName) const;
    QString variableProperty(const ProjectVariable& variable) const;
    // The property of the variable a step names: the one in sight where the step runs (its screen's,
    // its module's or the app's, as the preview finds it), else the first of exactly that name.
    QString variableNamed(const QString& name, const std::optional<QUuid>& stepID) const;
    // The Settings property of the app's preference of that name (letter case ignored, as steps
    // find it); the plain rule for a name no preference has.
    QString preferenceProperty(const QString& preferenceName) const;
    // The Settings property of one of the app's preferences.
    QString preferenceProperty(const AppPreference& preference) const;
    QString areaCase(const AppArea& area) const;
    QString areaView(const AppArea& area) const;
    QString requireFunction(const KScreen& screen) const;
    QString clearFunction(const KScreen& screen) const;
    QString tableSuffix(const QString& tableName) const;
    QString ganttHeight(const KelvasterObject& gantt) const;

    QString rowType(const QString& tableName) const;
    QString tableProperty(const QString& tableName) const;
    QString columnProperty(const QString& tableName, const QString& columnName) const;
    // The Swift path of a control's state ("home.searchField"); none for an id on no screen.
    std::optional<QString> controlPath(const std::optional<QUuid>& id) const;
    // The property holding a picker's chosen text and its list of options.
    QString textProperty(const KPicker& picker, const KScreen& screen, bool withModel) const;
    QString optionsProperty(const KPicker& picker, const KScreen& screen, bool withModel) const;

    // The screen a module's steps play on (moduleScreens); null for a project without screens.
    KScreenPtr moduleScreen(const KelvaModule& module) const;
    // Whether several screens call the module: its method then takes the calling screen and plays its
    // steps there, as the preview does.
    bool writtenPerCaller(const KelvaModule& module) const;
    // The screens a module's steps are written for: the screen it plays on first, then every screen
    // that calls it.
    QList<KScreenPtr> moduleScopes(const KelvaModule& module) const;
    // Whether the screen's handlers call the module (through other modules too).
    bool isCalledFrom(const KelvaModule& module, const KScreen& screen) const;

    // The object an id names on some screen, or null.
    KelvasterObjectPtr object(const std::optional<QUuid>& id) const;
    // The screen of that id, or null.
    KScreenPtr screen(const std::optional<QUuid>& id) const;

    // Whether some step reads the control's text: it is in stepTextReads or on a printed form.
    bool stepReadsText(const KelvasterObject& control) const;

    // Whether the generated code can ask the condition's question at all: a project variable of
    // exactly that name, or a known object whose value the question can read (a cell of its
    // selected row, its text, its number, a switch's state or a list's selection).
    bool hasConditionTest(const ActionCondition& condition) const;

    // What the step checks ask of the whole project, found in one walk when first asked for: the
    // steps that are arms of a Depending On, and the screens whose form a Fill Form From Row fills.
    struct StepIndex
    {
        QSet<const ActionRule*> arms;
        QSet<QUuid> filledForms;
    };
    const StepIndex& stepIndex() const;

    // Lines an emitter writes alike for every step that asks for them (what an update refreshes on
    // the screens showing its table), made the first time under a key the emitter chooses and kept
    // for the rest of this analysis.
    QStringList linesOnce(const QString& key, const std::function<QStringList()>& make) const;

private:
    // The two are made while the screens' files are made, on several threads at once (FileList):
    // the lock keeps them whole. It is not the analysis's to copy.
    struct MadeLock
    {
        std::mutex lock;
        MadeLock() = default;
        MadeLock(const MadeLock&) {}
        MadeLock& operator=(const MadeLock&) { return *this; }
    };
    mutable MadeLock making;
    mutable QHash<QString, QStringList> madeLines;
    mutable std::shared_ptr<const StepIndex> index;
    // formFillSource of every screen some step fills, by screen id: found in one walk of the steps,
    // since every screen's code asks for its own, many times.
    QHash<QUuid, QString> fillSources;

    // Fills the name table.
    void nameEverything();
    void findModuleScreens();
    void findFillSources();
    // The maps some step watches, and the screens and lists by the table they show.
    void findCrossScreenReaders();
    void scanSteps();
    // What noteStepReads keeps while it reads every step: every step by its id, for a step whose
    // result another reads, and the forms already paired with a table's columns.
    struct StepReadScan
    {
        QHash<QUuid, const ActionRule*> stepsByID;
        QSet<QString> pairedForms;
    };
    // What the step reads of the controls and the forms (stepTextReads and the rest), read on
    // the screen.
    void noteStepReads(const ActionRule& step, const KScreen* screen, StepReadScan& scan);
    // clearedForms and formFills.
    void findFormSteps();
    // Whether a sort step works on a table whose rows come from a file shipped with the app.
    bool sortsFileTable(const ActionRule& step) const;

    QString pickerProperty(const KPicker& picker, const KScreen& screen, bool withModel,
                           const QString& suffix) const;
};

} // namespace kv
