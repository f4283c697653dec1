#!/usr/bin/env perl
# The generated product header as shell assignments: each string and number constant into
# E2E_PRODUCT[name], the shortcuts into E2E_SHORTCUTS ("link|target").
my $in_shortcuts = 0;
sub quoted { my $s = shift; $s =~ s/'/'\\''/g; "'$s'" }
sub unescaped { my $s = shift; $s =~ s/\\(.)/$1/g; $s }
while (<>) {
    if (/^constexpr char (k\w+)\[\] = "((?:[^"\\]|\\.)*)";/) {
        print "E2E_PRODUCT[$1]=", quoted(unescaped($2)), "\n";
    } elsif (/^constexpr std::int32_t (k\w+) = (-?\d+);/) {
        print "E2E_PRODUCT[$1]=$2\n";
    } elsif (/^constexpr Shortcut kShortcuts\[\]/) {
        $in_shortcuts = 1;
    } elsif ($in_shortcuts && /^\s*\{"((?:[^"\\]|\\.)*)", "((?:[^"\\]|\\.)*)", (?:true|false)\},/) {
        print "E2E_SHORTCUTS+=(", quoted(unescaped($1) . "|" . unescaped($2)), ")\n";
    } elsif ($in_shortcuts && /^\};/) {
        $in_shortcuts = 0;
    }
}
