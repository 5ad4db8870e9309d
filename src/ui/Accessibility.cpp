// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace kb {

namespace {

// A drop-down box: its name is its own (the accessible name, else the label
// whose buddy it is), its value the entry shown; its children are the list
// it drops down and, when it takes typing, its text field.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            // For a box that takes typing, the value is whatever its field holds now, even text
            // that matches no entry in the list.
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        }
        // Every other text, the name included, comes from the base class, which reads the
        // accessible name that NameByLabel sets.
        return QAccessibleWidget::text(t);
    }

    // This count, child() and indexOfChild() must agree: the list is always 0, and the text field
    // is 1 only while the box is editable.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->isEditable()) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        // Children are matched by the object behind the interface, not by the interface's own
        // address.
        if (child->object() == box()->view()) {
            return 0;
        }
        return box()->isEditable() && child->object() == box()->lineEdit() ? 1 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = box()->isEditable();
        return state;
    }

    QStringList actionNames() const override {
        // The names added here are the ones doAction() handles itself; the rest are passed on to
        // the base class.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            // Both actions toggle: an open list is closed, a closed one is dropped down.
            if (box()->view()->isVisible()) {
                box()->hidePopup();
            } else {
                box()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    // The cast needs no check because the constructor accepts nothing but a QComboBox.
    QComboBox* box() const { return static_cast<QComboBox*>(object()); }
};

// The application: its windows as Qt lists them, then every pop-up menu
// that is open.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + static_cast<int>(OpenMenus().size());
    }

    QAccessibleInterface* child(int index) const override {
        // Menus are numbered after the windows. With 2 windows and 1 open menu, index 2 gives
        // menus[0] and index 3 gives null.
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) {
            return QAccessibleApplication::child(index);
        }
        const QList<QMenu*> menus = OpenMenus();
        return index - windows < menus.size()
                   ? QAccessible::queryAccessibleInterface(menus[index - windows])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // The base class is asked first, so a window keeps its own index. Only what it doesn't
        // know is looked up among the open menus, and a menu's place is then shifted by the window
        // count, the reverse of child().
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || child == nullptr) {
            return index;
        }
        const auto* menu = qobject_cast<QMenu*>(child->object());
        const int position = menu != nullptr ? static_cast<int>(OpenMenus().indexOf(menu)) : -1;
        return position >= 0 ? QAccessibleApplication::childCount() + position : -1;
    }

private:
    static QList<QMenu*> OpenMenus() {
        QList<QMenu*> menus;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Qt's top-level widgets include hidden ones, so a menu that exists but isn't open has
            // to be left out here.
            if (auto* menu = qobject_cast<QMenu*>(window); menu != nullptr && menu->isVisible()) {
                menus.append(menu);
            }
        }
        return menus;
    }
};

// Qt calls this with an object's class name and then with those of its base classes, so a class
// derived from QComboBox gets here too. Null leaves the object to Qt's other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox")) {
        if (auto* box = qobject_cast<QComboBox*>(object)) {
            return new ComboBoxAccessible(box);
        }
    }
    if (object == qApp && className == QLatin1String("QApplication")) {
        return new ApplicationAccessible;
    }
    return nullptr;
}

} // namespace

void NameByLabel(QLabel& Label, QWidget& Control) {
    Label.setBuddy(&Control);
    // The text is copied, so a label whose text changes later needs another call.
    Control.setAccessibleName(Label.text());
    // lineEdit() is null unless the box is editable, so make it editable before calling this.
    if (auto* box = qobject_cast<QComboBox*>(&Control); box != nullptr && box->lineEdit()) {
        box->lineEdit()->setAccessibleName(Label.text());
    }
}

// Qt keeps the interface it has made for an object, so one asked for before this call stays as Qt
// made it.
void InstallAccessibility() {
    // Qt installs a factory once, however often it is given.
    QAccessible::installFactory(Factory);
}

} // namespace kb
