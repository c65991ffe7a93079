#pragma once

#include "core/morphfeatures.h"
#include "core/morphimage.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <deque>
#include <map>
#include <vector>

// Makes a small morphological image from a list of word forms with their tags, in the layout of the
// real one: a double-array automaton whose keys are a form in windows-1251, the byte 1 and four bytes
// that name a one-form inflection table per tag.
class TinyMorphology {
public:
    // Adds a form (lower case) with one of its tags ("NOUN,inan,neut sing,nomn").
    void Add(const QString& form, const QString& tag) {
        int t = fTags.indexOf(tag);
        if (t < 0) {
            // Tables 64 to 127 would put the byte 0 into the key: they are filled and left unused.
            while (fTags.size() >> 6 == 1)
                fTags.append(QStringLiteral("UNKN"));
            t = int(fTags.size());
            fTags.append(tag);
        }
        QByteArray key = Encode(form);
        key.append(char(1));
        // The table's number t as the automaton spells it: ((b0 ^ 1) << 6) + (b1 >> 1).
        key.append(char((t >> 6) ^ 1));
        key.append(char(((t & 63) << 1) | 1));
        // Form 0 of that table: 1 ^ 1 is 0 and 1 >> 1 is 0 (no byte of a key may be 0).
        key.append(char(1));
        key.append(char(1));
        Insert(key);
    }

    // The image's bytes.
    QByteArray Build() const {
        std::vector<quint32> units(1, 0);
        std::vector<uchar> guide(2, 0);
        std::vector<bool> used(1, true);
        std::vector<quint32> at(fNodes.size(), 0);
        auto grow = [&](quint32 index) {
            if (index >= units.size()) {
                units.resize(index + 1, 0);
                guide.resize(2 * size_t(index + 1), 0);
                used.resize(index + 1, false);
            }
        };
        std::deque<int> queue{0};
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop_front();
            const Node& node = fNodes[size_t(n)];
            std::vector<uchar> labels;
            if (node.Terminal)
                labels.push_back(0);
            for (const auto& [c, child] : node.Children)
                labels.push_back(c);
            quint32 offset = 1;
            for (;; ++offset) {
                bool free = true;
                for (uchar c : labels) {
                    const quint32 slot = at[size_t(n)] ^ offset ^ c;
                    if (slot < used.size() && used[slot])
                        free = false;
                }
                if (free)
                    break;
            }
            units[at[size_t(n)]] |= (offset << 10) | (node.Terminal ? (1u << 8) : 0u);
            if (node.Terminal) {
                const quint32 slot = at[size_t(n)] ^ offset;
                grow(slot);
                units[slot] = 1u << 31;
                used[slot] = true;
            }
            uchar previous = 0;
            for (const auto& [c, child] : node.Children) {
                const quint32 slot = at[size_t(n)] ^ offset ^ c;
                grow(slot);
                units[slot] = c;
                used[slot] = true;
                at[size_t(child)] = slot;
                if (previous == 0)
                    guide[2 * size_t(at[size_t(n)])] = c;
                else
                    guide[2 * size_t(at[size_t(fNodes[size_t(n)].Children.at(previous))]) + 1] = c;
                previous = c;
                queue.push_back(child);
            }
        }
        std::vector<std::vector<quint16>> paradigms;
        std::vector<quint32> features;
        for (qsizetype t = 0; t < fTags.size(); ++t) {
            paradigms.push_back({0, quint16(t), 0});
            features.push_back(TDMorphFeatures::FromTag(fTags[t]).Bits());
        }
        return TDMorphImage::Build(units, guide, paradigms, features);
    }

private:
    struct Node {
        std::map<uchar, int> Children;
        bool Terminal = false;
    };

    static QByteArray Encode(const QString& form) {
        QByteArray out;
        for (QChar c : form) {
            const char16_t u = c.unicode();
            out.append(char(u == 0x0451 ? 0xB8 : u == u'-' ? '-' : 0xE0 + (u - 0x0430)));
        }
        return out;
    }

    void Insert(const QByteArray& key) {
        int n = 0;
        for (char ch : key) {
            const uchar c = uchar(ch);
            auto it = fNodes[size_t(n)].Children.find(c);
            if (it == fNodes[size_t(n)].Children.end()) {
                fNodes.push_back(Node());
                const int child = int(fNodes.size() - 1);
                fNodes[size_t(n)].Children[c] = child;
                n = child;
            } else {
                n = it->second;
            }
        }
        fNodes[size_t(n)].Terminal = true;
    }

    std::vector<Node> fNodes{Node()};
    QList<QString> fTags;
};
