/*
 * Exercises the object store on a small model of folders and labels: links that keep both ends in
 * step, delete rules, fetches, save notifications and the question of who keeps an object alive.
 * model() describes the entities with their factories and relationships, folder() inserts a named
 * folder into a context, and names() turns a result into a list that can be compared in order. The
 * accessors of Folder and Label address relationships by position, so their enums and the lists in
 * model() must be changed together.
 */
#include "TestSupport.h"

#include "foundation/NotificationCenter.h"
#include "store/ManagedObjectContext.h"

#include <gtest/gtest.h>

using namespace platform::store;

namespace {

// A folder tree with labels: folders own their subfolders (cascade), labels only point
// at a folder (nullify).
class Folder : public ManagedObject {
public:
    static QString entityName() { return QStringLiteral("Folder"); }
    // Positions in Folder's relationship list in model(): 0 is parentFolder, 1 subFolders, 2
    // labels.
    enum { Parent, Children, Labels };
    QString name;

    std::shared_ptr<Folder> parent() const { return typedToOne<Folder>(Parent); }
    // Sets this end only; the store updates the children of the old and the new parent, and null
    // just detaches the folder.
    void setParent(const std::shared_ptr<Folder>& folder) { setToOne(Parent, folder); }
    std::vector<std::shared_ptr<Folder>> children() const { return typedToMany<Folder>(Children); }
    // shared_from_this needs a folder that a shared_ptr already owns, which the factory in model()
    // sees to; on any other it throws.
    OrderedSetProxy<Folder> childrenSet() { return {shared_from_this(), Children}; }
};

class Label : public ManagedObject {
public:
    static QString entityName() { return QStringLiteral("Label"); }
    // Position 0 in Label's list; the trailing underscore keeps it apart from the class Folder,
    // which the accessors below need by name.
    enum { Folder_ };
    int weight = 0;
    std::shared_ptr<Folder> folder() const { return typedToOne<Folder>(Folder_); }
    void setFolder(const std::shared_ptr<Folder>& folder) { setToOne(Folder_, folder); }
};

std::shared_ptr<const ManagedObjectModel> model()
{
    // Built on the first call and shared by the contexts that use it. A relationship gives its
    // name, target entity, inverse, whether it is to-many, and its delete rule; the two ends name
    // each other as inverse, as parentFolder and subFolders do.
    static const auto shared = ManagedObjectModel::create({
        {"Folder",
         [] { return std::make_shared<Folder>(); },
         {{"parentFolder", "Folder", "subFolders", false, DeleteRule::Nullify},
          {"subFolders", "Folder", "parentFolder", true, DeleteRule::Cascade},
          {"labels", "Label", "folder", true, DeleteRule::Nullify}}},
        {"Label", [] { return std::make_shared<Label>(); }, {{"folder", "Folder", "labels", false, DeleteRule::Nullify}}},
    });
    return shared;
}

// The parent is set only after the insert, when the new folder belongs to a context. If the parent
// lives in another context the link is refused and the folder comes back without one.
std::shared_ptr<Folder> folder(ManagedObjectContext& context, const QString& name, const std::shared_ptr<Folder>& parent = {})
{
    auto f = context.insertNewObject<Folder>();
    f->name = name;
    if (parent)
        f->setParent(parent);
    return f;
}

// Keeps the order of the folders, so comparing the lists checks order as well as content.
QStringList names(const std::vector<std::shared_ptr<Folder>>& folders)
{
    QStringList list;
    for (const auto& f : folders)
        list << f->name;
    return list;
}

} // namespace

TEST(ObjectStore, SettingTheToOneAppendsToTheInverseAndMovesBetweenOwners)
{
    ManagedObjectContext context(model());
    auto root = folder(context, "root");
    auto other = folder(context, "other");
    auto a = folder(context, "a", root);
    auto b = folder(context, "b", root);
    EXPECT_EQ(names(root->children()), QStringList({"a", "b"}));

    // Only the to-one end is set here, yet the folder must leave root's children and join other's.
    a->setParent(other);
    EXPECT_EQ(names(root->children()), QStringList({"b"}));
    EXPECT_EQ(names(other->children()), QStringList({"a"}));

    root->childrenSet().addObject(a);
    EXPECT_EQ(a->parent(), root) << "adding to a to-many sets the inverse";
    EXPECT_TRUE(other->children().empty()) << "and takes the object from its previous owner";

    b->setParent(nullptr);
    EXPECT_EQ(names(root->children()), QStringList({"a"}));
}

TEST(ObjectStore, OrderedToManyMutationsKeepTheInverse)
{
    ManagedObjectContext context(model());
    auto root = folder(context, "root");
    auto a = folder(context, "a"), b = folder(context, "b"), c = folder(context, "c");
    auto set = root->childrenSet();
    set.addObject(a);
    // The set goes from a to b, a; adding a once more must neither duplicate it nor move it to the
    // end.
    set.insertObjectAtIndex(b, 0);
    set.addObject(a);
    EXPECT_EQ(names(set.toVector()), QStringList({"b", "a"})) << "an object already there keeps its place";
    // Index 1 holds a, so c takes its place and a loses its parent.
    set.replaceObjectAtIndex(1, c);
    EXPECT_EQ(names(set.toVector()), QStringList({"b", "c"}));
    EXPECT_FALSE(a->parent());
    EXPECT_EQ(c->parent(), root);
    // The repeated c counts once, at its first place, giving c, a; b is not in the new list and so
    // loses its parent.
    set.setObjects({c, a, c});
    EXPECT_EQ(names(set.toVector()), QStringList({"c", "a"}));
    EXPECT_FALSE(b->parent());
    set.removeObjectAtIndex(0);
    EXPECT_FALSE(c->parent());
    EXPECT_EQ(a->parent(), root);
}

TEST(ObjectStore, CascadeDeletesTheSubtreeAndNullifiesTheRest)
{
    ManagedObjectContext context(model());
    auto root = folder(context, "root");
    auto a = folder(context, "a", root);
    auto deep = folder(context, "deep", a);
    auto label = context.insertNewObject<Label>();
    label->setFolder(deep);
    // Weak, so the end of the test can see whether the folder was really freed.
    std::weak_ptr<Folder> watchDeep = deep;

    // The delete follows subFolders down to deep, while root's list and the label's link, whose
    // owners survive, are cleared.
    context.deleteObject(a);
    EXPECT_TRUE(a->isDeleted());
    EXPECT_TRUE(deep->isDeleted()) << "cascade";
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(names(context.executeFetchRequest(FetchRequest<Folder>())), QStringList({"root"}));
    EXPECT_FALSE(label->isDeleted()) << "nullify keeps the label";
    EXPECT_FALSE(label->folder());
    EXPECT_EQ(names(a->children()), QStringList({"deep"})) << "links among the deleted stay";
    EXPECT_FALSE(a->managedObjectContext());

    // The deleted parent still lists deep, so both strong pointers have to go before it can
    // expire. The context is still alive here and must have let go of them too.
    deep.reset();
    a.reset();
    EXPECT_TRUE(watchDeep.expired()) << "nothing keeps a deleted subtree alive";
}

TEST(ObjectStore, FetchesByPredicateWithSortAndLimit)
{
    ManagedObjectContext context(model());
    for (int weight : {5, 1, 4, 2, 3})
        context.insertNewObject<Label>()->weight = weight;

    auto weights = [](const std::vector<std::shared_ptr<Label>>& labels) {
        std::vector<int> list;
        for (const auto& l : labels)
            list.push_back(l->weight);
        return list;
    };
    // A request is given as predicate, sort order and limit; an empty function means no filter or
    // no sorting, and a limit of 0 means no limit.
    struct Case {
        const char* what;
        FetchRequest<Label> request;
        std::vector<int> expected;
    };
    // With weights inserted as 5, 1, 4, 2, 3, a limit of 2 alone gives 5, 1. Sorting has to come
    // before the limit to give 1, 2; the other way round would give 1, 5.
    const Case cases[] = {
        {"insertion order", {}, {5, 1, 4, 2, 3}},
        {"predicate", {[](const Label& l) { return l.weight > 2; }, {}, 0}, {5, 4, 3}},
        {"limit without sort", {{}, {}, 2}, {5, 1}},
        {"sort then limit", {{}, [](const Label& a, const Label& b) { return a.weight < b.weight; }, 2}, {1, 2}},
        {"nothing matches", {[](const Label&) { return false; }, {}, 1}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weights(context.executeFetchRequest(c.request)), c.expected) << c.what;

    const auto first = context.executeFetchRequest(FetchRequest<Label>())[0];
    // Looking up an id gives back the very same object, not an equal copy.
    EXPECT_EQ(context.existingObjectWithID(first->objectID()), first);
    EXPECT_EQ(context.countForEntityForName("Label"), 5u);
    // An entity the model does not know yields a null pointer.
    EXPECT_FALSE(context.insertNewObjectForEntityForName("Unknown"));
}

TEST(ObjectStore, SaveTellsObserversOnlyWhenSomethingChanged)
{
    testsupport::TemporaryHome home;
    ManagedObjectContext context(model());
    int saves = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &saves, ManagedObjectContextDidSaveNotification, [&saves](const auto&) { ++saves; }, &context);

    // Nothing has been inserted yet, so this save must stay silent.
    context.save();
    EXPECT_EQ(saves, 0);
    folder(context, "root");
    EXPECT_TRUE(context.hasChanges());
    context.save();
    // The save before it cleared the changes, so this one posts nothing and the count stays at 1.
    context.save();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(context.hasChanges());
}

TEST(ObjectStore, AWeakContextKeepsNothingAlive)
{
    auto context = std::make_shared<ManagedObjectContext>(model(), ManagedObjectContext::Retention::Weak);
    auto kept = folder(*context, "kept");
    // The returned shared_ptr ends with this statement; from then on only the children of kept
    // hold the folder.
    std::weak_ptr<Folder> dropped = folder(*context, "dropped", kept);
    // Has no parent and its result is discarded, so it is freed at once; the count of 2 below is
    // kept and dropped.
    folder(*context, "gone");
    EXPECT_FALSE(dropped.expired()) << "held by its parent";
    EXPECT_EQ(context->countForEntityForName("Folder"), 2u);
    kept.reset();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(context->countForEntityForName("Folder"), 0u);
}

TEST(ObjectStore, RefusesLinksAcrossContextsAndModelsWithoutInverse)
{
    ManagedObjectContext one(model()), two(model());
    auto a = folder(one, "a");
    // The helper tries to link b to a folder of the other context; the link is refused as a whole,
    // leaving both ends empty.
    auto b = folder(two, "b", a);
    EXPECT_FALSE(b->parent());
    EXPECT_TRUE(a->children().empty());

    // The inverse is called missing, but Lonely has no such relationship, so create returns no
    // model.
    EXPECT_FALSE(ManagedObjectModel::create(
        {{"Lonely", [] { return std::make_shared<Folder>(); }, {{"friend", "Lonely", "missing", false}}}}));
}

TEST(ObjectStore, ManyDeletionsKeepOrderIdsAndCountsOfTheRest)
{
    // Enough deletions that the store drops the deleted objects' places in bulk, with
    // inserts before and after.
    ManagedObjectContext context(model());
    // Holds the deleted folders too, so their ids can still be asked for below and a failed lookup
    // means deleted, not freed.
    std::vector<std::shared_ptr<Folder>> all;
    for (int i = 0; i < 150; ++i)
        all.push_back(folder(context, QString::number(i)));
    // Another entity in the same context, whose count and id must come through the folder
    // deletions unchanged.
    auto label = context.insertNewObject<Label>();
    QStringList expected;
    for (int i = 0; i < 150; ++i) {
        // Keeps 0, 7, 14 and so on up to 147, which is 22 of 150; the other 128 are deleted, and
        // the two later inserts bring the expected count to 24.
        if (i % 7 == 0)
            expected << QString::number(i);
        else
            context.deleteObject(all[std::size_t(i)]);
    }
    for (const char* name : {"new1", "new2"}) {
        folder(context, name);
        expected << name;
    }

    EXPECT_EQ(names(context.executeFetchRequest(FetchRequest<Folder>())), expected);
    EXPECT_EQ(context.countForEntityForName("Folder"), std::size_t(expected.size()));
    EXPECT_EQ(context.countForEntityForName("Label"), 1u);
    // 140 is a multiple of 7 and was kept; its neighbour 141 was deleted.
    EXPECT_EQ(context.existingObjectWithID(all[140]->objectID()), all[140]);
    EXPECT_FALSE(context.existingObjectWithID(all[141]->objectID())) << "deleted";
    EXPECT_EQ(context.existingObjectWithID(label->objectID()), label);
    context.deleteObject(all[141]);
    EXPECT_EQ(context.countForEntityForName("Folder"), std::size_t(expected.size())) << "a second delete does nothing";
}

TEST(ObjectStore, ObjectsOutlivingTheirContextKeepTheirLinksAndNoContext)
{
    // Declared outside the block below, so these pointers outlive the context.
    std::shared_ptr<Folder> root, child;
    std::weak_ptr<Folder> dropped;
    {
        ManagedObjectContext context(model());
        root = folder(context, "root");
        child = folder(context, "child", root);
        // This context is made with the default retention and holds its objects itself, so the
        // folder lives until the block ends although nothing else owns it.
        dropped = folder(context, "dropped");
    }
    EXPECT_TRUE(dropped.expired()) << "held by nothing but the context";
    // The survivors must report no context, or they would point at one that has been destroyed.
    EXPECT_FALSE(root->managedObjectContext());
    EXPECT_FALSE(child->managedObjectContext());
    // Links live in the objects and not in the context, so both ends still work after it is gone.
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(names(root->children()), QStringList({"child"}));
}
