#pragma once

// What every family of ProjectStore's commands shares: the model's names, declared forward, the
// store's value types under the names the store gives them, and the way from a family's command
// back to the store that inherits it.
//
// A family is a class without state of its own; ProjectStore inherits every family, so a command
// is called on the store as before. Its commands are defined in the family's source file and reach
// the store's public methods (its state and the other commands) through self(), and the little
// beside them that a command needs (the services, the marks by kind, taking a project in, the
// work under way) through core() (StoreCore.h). A family is no friend of the store.

#include "store/StoreTypes.h"

#include <QDate>

#include <functional>
#include <memory>
#include <optional>

namespace kv {


enum class ColumnType;
enum class DataSituation;
enum class PaperBlockKind;
enum class PaperLook;
enum class PropertyWriteMode;
namespace PaperFactory {
enum class Purpose;
}
namespace ModelImport {
struct Piece;
}
namespace TableImport {
struct ImportedTable;
}

class ActionRule;
class AppArea;
class DesktopOpener;
class DeviceRunner;
class DeviceTooling;
class EventHandler;
class KCalendar;
class KCamera;
class KCanvas;
class KDocument;
class KListBox;
class KMap;
class KModel;
class KScreen;
class KelvaModule;
class KelvasterObject;
class KelvasterPaper;
class KelvasterProject;
class LiveRun;
class ModuleParameter;
class PaperBlock;
class PreviewRuntime;
class Prompter;
class StoreLiveRun;
class StorePreview;
class TestSentenceReader;
struct AppPreference;
struct AppTest;
struct DataSourceError;
struct DatabaseTable;
struct ExportProblem;
struct HandlerNote;
struct PhoneReport;
struct RunDevice;
struct RunningApp;
struct StorePendingImport;
struct TestResult;
struct WirePosition;
struct WorkProgress;

using ActionRulePtr = std::shared_ptr<ActionRule>;
using AppAreaPtr = std::shared_ptr<AppArea>;
using EventHandlerPtr = std::shared_ptr<EventHandler>;
using KScreenPtr = std::shared_ptr<KScreen>;
using KelvaModulePtr = std::shared_ptr<KelvaModule>;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;
using KelvasterPaperPtr = std::shared_ptr<KelvasterPaper>;
using KelvasterProjectPtr = std::shared_ptr<KelvasterProject>;
using ModuleParameterPtr = std::shared_ptr<ModuleParameter>;
using PaperBlockPtr = std::shared_ptr<PaperBlock>;

// The value a property table's row reads and writes (core/authoring/PropertyTable.h), named here
// without the tables, which only the families' source files include.
using PropertyValue = std::variant<bool, double, QString, QStringList, QDate>;

class ProjectStore;
class StoreCore;
struct ProjectStoreServices;

// The short names of the store's value types (defined in StoreTypes.h, PendingImport.h and
// import/TableImportJob.h). Every command family has them, so callers name them through the store
// (ProjectStore::FlowTarget).
struct StoreTypeNames
{
    using SidebarTab = StoreSidebarTab;
    using Starter = StoreStarter;
    using ActiveSheet = StoreActiveSheet;
    using FlowTarget = StoreFlowTarget;
    using StepChain = StoreStepChain;
    using OwnedStep = StoreOwnedStep;
    using PermissionAsk = StorePermissionAsk;
    using DragPayload = StoreDragPayload;
    using Snapshot = StoreSnapshot;
    using PendingImport = StorePendingImport;
    using ImportedTable = TableImport::ImportedTable;
};

template <class Family>
class StoreCommandFamily : public StoreTypeNames
{
protected:

    // The store this family belongs to (defined where the store is whole: only its source files use it).
    template <class Store = ProjectStore> Store& self()
    {
        return static_cast<Store&>(static_cast<Family&>(*this));
    }
    template <class Store = ProjectStore> const Store& self() const
    {
        return static_cast<const Store&>(static_cast<const Family&>(*this));
    }

    // The store's core: what a command reaches beside the store's public methods (defined where
    // the core is whole: only the store's source files use it).
    template <class Core = StoreCore> Core& core() { return Core::of(self()); }
    template <class Core = StoreCore> const Core& core() const { return Core::of(self()); }
};

} // namespace kv
