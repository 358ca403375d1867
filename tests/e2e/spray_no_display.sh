# Without a display to open the spray program ends with 1 and one line saying why.
source "$(dirname "$0")/lib.sh"

refused_without_display spray "$SPRAY"
