// Files embedded in a layer or attached to its objects: each kept as a private copy in the
// temporary folder, which the layer never deletes.
#include "foundation/i_base_os.h"
#include "vector/i_Dra_layer.h"

// Finds or adds a file by its original name, in the layer's own list when index is negative and in
// that object's list otherwise. FindOrAddFile asks FindFile first, so a file added twice keeps one
// copy, and it returns the copy's path, not the name given.
const TfileList* TgobArray::filesOf(int index) const {
    return index < 0 ? &fileList : getItem(index)->attachments();
}

int TgobArray::FindFile(int index, const std::string& filename) const {
    const TfileList* list = filesOf(index);
    for (int i = 0; list && i < list->count(); ++i)
        if (list->image(i).original == filename) return i;
    return -1;
}

std::string TgobArray::FindOrAddFile(int index, const std::string& filename, bool updateIfExists) {
    const int found = FindFile(index, filename);
    if (found >= 0) {
        TfileList& list = index < 0 ? fileList : getItem(index)->attachmentList();
        if (!updateIfExists) return list[found];
        // The new contents go over the old copy under the same path, so paths handed out earlier
        // still lead to the file.
        if (os->copyfile(filename, list[found]))
            list.image(found).size = os->getfilesize(filename);
        else
            setErr("FindOrAddFile: " + filename + " could not be copied again");
        return list[found];
    }
    const std::string copy = os->tempfilename(os->ExtractFileExt(filename));
    // Copying comes before the list is touched: a failure leaves no entry behind and returns an
    // empty path.
    if (!os->copyfile(filename, copy)) {
        setErr("FindOrAddFile: " + filename + " could not be copied");
        return {};
    }
    auto image = std::make_unique<TfileImage>();
    image->original = filename;
    image->size = os->getfilesize(filename);
    (index < 0 ? fileList : getItem(index)->attachmentList()).add(copy, std::move(image));
    setChanged(true);
    return copy;
}
